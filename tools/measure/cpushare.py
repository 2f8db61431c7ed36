#!/usr/bin/env python3
"""cpushare.py [SECONDS]: CPU share of the running front-end on the sample
disc under a private Xvfb with openbox, after the hand-over, with the pointer
resting on the main view (the sprites drifting). Uses the end-to-end harness;
QRAX_BIN and QRAX_SAMPLE_DISC choose the build (default: build/release)."""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
os.environ.setdefault("QRAX_BIN", os.path.join(ROOT, "build", "release", "src", "qrax"))
os.environ.setdefault("QRAX_SAMPLE_DISC", os.path.join(ROOT, "build", "release", "disc"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import App, Disc, MAIN, SPLASH, XSession, wait_for  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    x, disc = XSession(), Disc()
    app = App(x, disc)
    try:
        splash = app.wait_window(SPLASH, 20)
        time.sleep(0.5)
        g = x.geometry(splash)
        x.click(g["x"] + 320, g["y"] + 240)
        if not wait_for(lambda: not x.windows(SPLASH) and x.windows(MAIN), 10):
            print("cpushare: no hand-over", file=sys.stderr)
            return 1
        g = x.geometry(x.windows(MAIN)[0])
        x.move(g["x"] + 121 + 100, g["y"] + 425)
        time.sleep(1.0)
        start_cpu, start = cpu_seconds(app.proc.pid), time.monotonic()
        time.sleep(seconds)
        used, wall = cpu_seconds(app.proc.pid) - start_cpu, time.monotonic() - start
        print(f"cpu share: {100 * used / wall:.1f} % of one core over {wall:.1f} s "
              f"({used:.2f} s CPU; target 3 % or less)")
        return 0
    finally:
        app.stop()
        x.close()
        disc.close()


if __name__ == "__main__":
    sys.exit(main())
