# SPDX-License-Identifier: GPL-2.0-or-later
"""Soak test (not part of the test run): the real program on a copy of the
sample disc under Xvfb, driven for a long time by random pointer moves,
clicks in the main view and the tab strip, action buttons, and activation
changes (the window minimised and brought back). It fails on a crash, on an
error box whose text the disc does not explain, and on resident memory that
grows by 5 MB or more after the warm-up.

    python3 tests/e2e/soak.py [MINUTES]      (default 30)

Disc programs are replaced by a script that does nothing and web addresses go
to a recording xdg-open, so nothing outside the test opens.

With QRAX_SOAK_HEAPTRACK=FILE, heaptrack (and gdb) attach to the program at the
end of the warm-up and record into FILE.zst: what is still allocated when the
soak ends was allocated after the warm-up and not freed, which is the growth:

    heaptrack_print -f FILE.zst --print-leaks

The RSS figures of such a run include heaptrack's own."""

import os
import random
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Disc, XSession, SPLASH, MAIN, wait_for  # noqa: E402
from boxes import Program, close_error_boxes  # noqa: E402

VIEW = (121, 0, 518, 440)
STRIP = (0, 80, 121, 357)
# The action buttons stand at the view's right edge.
ACTIONS = (600, 40, 38, 360)
# Error texts the sample disc causes on purpose: its damaged video.
EXPECTED = ("stream", "video could not be loaded")
WARM_UP = 120.0
SAMPLE_EVERY = 30.0


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def rss_by_kind(pid):
    """Resident kB by kind of mapping: the main heap, other anonymous memory
    (thread arenas, stacks, pools) and files (libraries and their data)."""
    kinds = {"heap": 0, "anonymous": 0, "files": 0}
    kind = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else ""
                kind = ("heap" if name == "[heap]" else
                        "files" if name.startswith("/") else "anonymous")
            elif fields[0] == "Rss:":
                kinds[kind] += int(fields[1])
    return kinds


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    rng = random.Random(20240)
    x = XSession()
    disc = Disc()
    bin_dir = os.path.join(x.home, "bin")
    os.makedirs(bin_dir)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho \"$@\" >> \"$QRAX_XDG_LOG\"\n")
    os.chmod(os.path.join(bin_dir, "xdg-open"), stat.S_IRWXU)
    exes = disc.path("Exes")
    for name in os.listdir(exes) if os.path.isdir(exes) else []:
        path = os.path.join(exes, name)
        if os.path.isfile(path):
            with open(path, "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(path, stat.S_IRWXU)
    app = Program(x, disc.root, {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""),
                        "QRAX_XDG_LOG": os.path.join(x.home, "xdg.log")})
    failures = []
    boxes = {}
    samples = []
    counts = {}
    heaptrack_file = os.environ.get("QRAX_SOAK_HEAPTRACK")
    heaptrack = None
    kinds = []
    try:
        splash = wait_for(lambda: x.windows(SPLASH), 20)
        assert splash, "no splash"
        g = x.geometry(splash[0])
        time.sleep(0.5)
        x.click(g["x"] + 320, g["y"] + 240)
        assert wait_for(lambda: x.windows(MAIN), 12), "no main window"
        main_window = x.windows(MAIN)[0]
        started = time.monotonic()
        next_sample = started
        end = started + minutes * 60
        while time.monotonic() < end:
            if not app.running():
                failures.append(f"the program ended (exit status {app.proc.returncode}): "
                                f"{app.output()[-2000:]}")
                break
            if close_error_boxes(x, settle=0) < 0:
                failures.append("an error box would not close")
                break
            for text in app.error_texts():
                boxes[text] = boxes.get(text, 0) + 1
            m = x.geometry(main_window)
            ox, oy = m["x"], m["y"]
            kind = rng.choices(["move", "view", "strip", "action", "activation"],
                               [40, 20, 25, 12, 3])[0]
            counts[kind] = counts.get(kind, 0) + 1
            if kind == "move":
                x.move(ox + VIEW[0] + rng.randrange(VIEW[2]), oy + VIEW[1] + rng.randrange(VIEW[3]))
            elif kind == "view":
                x.click(ox + VIEW[0] + rng.randrange(VIEW[2]), oy + VIEW[1] + rng.randrange(VIEW[3]))
            elif kind == "strip":
                x.click(ox + STRIP[0] + 10 + rng.randrange(100), oy + STRIP[1] + rng.randrange(STRIP[3]))
            elif kind == "action":
                x.click(ox + ACTIONS[0] + rng.randrange(ACTIONS[2]), oy + ACTIONS[1] + rng.randrange(ACTIONS[3]))
            else:
                x.run(["xdotool", "windowminimize", "--sync", str(main_window)])
                time.sleep(rng.uniform(0.2, 2.0))
                x.run(["xdotool", "windowactivate", "--sync", str(main_window)])
            time.sleep(rng.uniform(0.05, 0.6))
            now = time.monotonic()
            if heaptrack_file and not heaptrack and now - started >= WARM_UP:
                heaptrack = subprocess.Popen(["heaptrack", "-o", heaptrack_file, "-p", str(app.pid)],
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if now >= next_sample:
                samples.append((now - started, rss_kb(app.proc.pid)))
                next_sample = now + SAMPLE_EVERY
                if not kinds and now - started >= WARM_UP:
                    kinds.append(rss_by_kind(app.proc.pid))
        if app.running():
            samples.append((time.monotonic() - started, rss_kb(app.proc.pid)))
            kinds.append(rss_by_kind(app.proc.pid))
    finally:
        app.stop()
        if heaptrack:
            heaptrack.wait(300)
        x.close()
        disc.close()

    for text, n in boxes.items():
        if not any(e in text.lower() for e in EXPECTED):
            failures.append(f"unexpected error box ({n}x): {text!r}")
    after = [kb for t, kb in samples if t >= WARM_UP] or [kb for _, kb in samples]
    base, last, peak = after[0], after[-1], max(after)
    print(f"ran {minutes:g} min: actions {counts}")
    print(f"error boxes: {boxes or 'none'}")
    # An open video holds its decoder's buffers: the lowest of the last few
    # samples tells lasting growth from a video that happens to be open.
    floor = min(after[-5:])
    print(f"RSS after warm-up: first {base} kB, last {last} kB, peak {peak} kB, "
          f"growth {last - base} kB, lowest of the last five samples {floor - base:+d} kB "
          f"(first sample overall {samples[0][1]} kB)")
    print("RSS samples (s, kB): " + " ".join(f"{t:.0f}:{kb}" for t, kb in samples))
    if len(kinds) == 2:
        print("RSS growth after warm-up by kind (kB): " +
              ", ".join(f"{k} {kinds[1][k] - kinds[0][k]:+d} (of {kinds[1][k]})" for k in kinds[0]))
    if last - base >= 5 * 1024:
        failures.append(f"RSS grew by {last - base} kB")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
