#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""bench/run.py [--seconds S] [--runs N] [--no-callgrind]: every benchmark of
the front-end, each figure printed beside its reference measured in the same
run and as a ratio. Needs the release build (cmake --preset release &&
cmake --build --preset release); runs under a private Xvfb with openbox.

  CPU share      of one core at the display rate, from the threads' run
                 times (/proc/PID/task/*/schedstat), while the sprites drift
                 (speed 9), while the view stands still (a page open at
                 rest, pointer on the centre column) and while the window
                 is inactive; reference: the targets 2 %, 0.3 %, 0.2 %;
                 drifting and still again at --scale 2 (targets 2 %, 0.5 %)
  frame          CPU per main-view frame on a 27-feature disc against one
                 plain copy of the view plus the drawn pictures' pixels, also
                 as callgrind instruction counts
  tab strip      one redraw with all sections open against one buffer copy
  start-up       process start until the windows exist on a 27-feature disc
                 against an empty Qt Widgets window, the two taken in turns
  memory         peak RSS with every page opened once against the empty
                 Qt Widgets window's
  image open     qrax-check on an image of 15 000 entries whose Joliet and
                 Rock Ridge names all differ, against the same image with
                 names that match
  shared folders an image's whole tree listed folder by folder, where 3000
                 root records name 1000 folders of 40 files (each folder by
                 three records), against an image of the same size where
                 each folder is named once
  disc drive     the disc server (qrax-discfs) on an ISO: a 64 MB file read
                 through the mount (the image in the page cache, the mount's
                 pages dropped) against the same bytes read from the image,
                 as a speed ratio; a folder of 10 000 entries listed with
                 lstat through the mount (again, on the same mount) against
                 the same folder on disk; the first listing on a fresh mount
                 and a read from the mount's own pages noted beside
  Windows start  a launch button's press to the first instruction of a
                 Windows program (the prefix made, no Wine server running),
                 from a folder disc and from an ISO served as a folder,
                 against a bare `wine MARK.EXE` from a local folder, taken in
                 turns (needs Wine, FUSE and the MinGW-built marker of the dev
                 build, or QRAX_WINDOWS_MARKER)
  shelf          a folder of 200 images made from the sample disc: the
                 window shown against the empty Qt Widgets window, every
                 tile cold on two cores and again from the thumbnails,
                 peak RSS, CPU at rest; qrax-thumbnail on one image against
                 an empty program of its libraries reading 1 MB
                 (bench/shelffigures.py)
  video cycles   RSS over 200 open/close cycles of one video (play, a third
                 of a second of it, rew), no sound server as in the soak: the
                 growth from cycle 50 to 200 against the target of 512 kB
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, ".."))
BUILD = os.environ.get("QRAX_BUILD_DIR", os.path.join(ROOT, "build", "release"))
os.environ.setdefault("QRAX_BIN", os.path.join(BUILD, "src", "qrax"))
os.environ.setdefault("QRAX_SAMPLE_DISC", os.path.join(BUILD, "disc"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import App, Disc, MAIN, SPLASH, XSession, wait_for  # noqa: E402

sys.path.insert(0, HERE)
import shelffigures  # noqa: E402

BENCH = os.path.join(BUILD, "bench")
DISC = os.environ["QRAX_SAMPLE_DISC"]


def row(name, value, unit, reference, ref_label, ratio=None, note=""):
    if ratio is None:
        ratio = value / reference if reference else float("nan")
    print(f"{name:<34} {value:>10.2f} {unit:<3} | {ref_label:<32} {reference:>9.2f} {unit:<3} "
          f"| ratio {ratio:5.2f} {note}")
    sys.stdout.flush()


def cpu_seconds(pid):
    """The CPU time of the process's threads, exact: the scheduler's run
    time of each (/proc/PID/stat counts in clock ticks, 0.1 % of a core over
    ten seconds)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that has just ended
    return total / 1e9


def share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def cpu_shares(seconds, scale=1):
    """The shares at a whole scale: 1, or `scale` on a screen big enough."""
    x = XSession() if scale == 1 else XSession(800 * scale, 600 * scale)
    disc = Disc()
    app = App(x, disc, options=("--scale", str(scale)))
    s = lambda v: v * scale
    other = None
    try:
        splash = app.wait_window(SPLASH, 20)
        time.sleep(0.5)
        g = x.geometry(splash)
        x.click(g["x"] + s(320), g["y"] + s(240))
        if not wait_for(lambda: not x.windows(SPLASH) and x.windows(MAIN), 12):
            raise RuntimeError("no hand-over")
        g = x.geometry(x.windows(MAIN)[0])
        ox, oy = g["x"], g["y"]
        results = {}
        # Drifting at speed 9: (x - 259) / 15 = 9, low in the view.
        x.move(ox + s(121 + 259 + 9 * 15), oy + s(425))
        time.sleep(1.5)
        results["drifting"] = share(app.proc.pid, seconds)
        # A preview page opened from the strip ("Previews" header, then its
        # first entry), at rest, the pointer on the centre column.
        x.click(ox + s(40), oy + s(80 + 78))
        time.sleep(0.6)
        x.click(ox + s(40), oy + s(80 + 100))
        x.move(ox + s(121 + 259), oy + s(425))
        time.sleep(6)
        results["still"] = share(app.proc.pid, seconds)
        # Another window takes the activation.
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "elsewhere"], env=x.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        w = wait_for(lambda: x.windows("xmessage"), 5)
        if w:
            x.run(["xdotool", "windowactivate", "--sync", str(w[0])])
        time.sleep(1.5)
        results["inactive"] = share(app.proc.pid, seconds)
        return results
    finally:
        if other:
            other.kill()
        app.stop()
        x.close()
        disc.close()


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, env=env).stdout


def frame_figures(callgrind):
    out = run([os.path.join(BENCH, "frame_bench")])
    figures = []
    for m in re.finditer(r"(.+): frame ([\d.]+) us, floor ([\d.]+) us", out):
        figures.append((m.group(1), float(m.group(2)), float(m.group(3))))
    counts = None
    if callgrind:
        with tempfile.TemporaryDirectory() as tmp:
            out_file = os.path.join(tmp, "cg.out")
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
                            os.path.join(BENCH, "frame_bench"), "--frames", "300"],
                           capture_output=True)
            text = run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out_file])
            def count(name):
                for line in text.splitlines():
                    if name in line:
                        m = re.match(r"\s*([\d,]+)", line)
                        if m:
                            return int(m.group(1).replace(",", ""))
                return None
            counts = (count("benchFrames"), count("benchFloor"))
    return figures, counts


def startup_figures(runs):
    x = XSession()
    try:
        def once(args):
            t0 = time.monotonic()
            out = subprocess.run(args, env=x.env, capture_output=True, text=True).stdout.split()
            return float(out[0]) - t0, int(out[1])
        with tempfile.TemporaryDirectory() as tmp:
            # The 27-feature disc the memory and frame benchmarks use.
            disc = os.path.join(tmp, "disc")
            subprocess.run(["cp", "-r", DISC, disc], check=True)
            ctr = os.path.join(disc, "Engine", "Control", "Ctr.txt")
            with open(ctr, "rb") as f:
                text = f.read()
            text = re.sub(rb"(\*spritecount\r?\n)[^\r\n]*", rb"\g<1>27", text)
            with open(ctr, "wb") as f:
                f.write(text)
            control = os.path.join(disc, "Database", "Control")
            names = {n.lower(): n for n in os.listdir(control)}
            for n in range(27):
                if f"featur{n}.txt" not in names:
                    subprocess.run(["cp", os.path.join(control, names["featur0.txt"]),
                                    os.path.join(control, f"featur{n}.txt")], check=True)
            # Taken in turns, so that the machine's load drifting over the
            # runs weighs on both alike.
            program, empty = [], []
            for _ in range(runs):
                program.append(once([os.path.join(BENCH, "startup_bench"), disc]))
                empty.append(once([os.path.join(BENCH, "empty_widgets")]))
        memory = run([os.path.join(BENCH, "memory_bench")], env=x.env).split()
        return program, empty, int(memory[0]) if memory else None
    finally:
        x.close()


VIDEO_CYCLES = 200
CYCLES_WARM_UP = 50


def video_cycle_figures():
    """RSS (kB) by cycle number over the video open/close cycles."""
    x = XSession()
    try:
        out = run([os.path.join(BENCH, "growth_bench"), "--what", "video",
                   "--cycles", str(VIDEO_CYCLES), "--every", "10"], env=x.env)
        return {int(c): int(kb) for c, kb in (line.split() for line in out.splitlines())}
    finally:
        x.close()


IMAGE_ENTRIES = 15000


def joliet_records(image, path):
    """The offsets in the image of the directory records of the Joliet
    folder `path` (a list of names), "." and ".." left out."""
    def record(data, at):
        lba = int.from_bytes(data[at + 2:at + 6], "little")
        size = int.from_bytes(data[at + 10:at + 14], "little")
        name = data[at + 33:at + 33 + data[at + 32]]
        return lba, size, name

    def records(data, lba, size):
        at, end = lba * 2048, lba * 2048 + size
        while at < end:
            length = data[at]
            if length == 0:
                at = (at // 2048 + 1) * 2048
                continue
            if data[at + 32] != 1:  # "." and ".." have one byte of name
                yield at
            at += length

    with open(image, "rb") as f:
        data = f.read()
    sector = 16
    while data[sector * 2048] != 255:
        if data[sector * 2048] == 2 and data[sector * 2048 + 88:sector * 2048 + 90] == b"%/":
            break
        sector += 1
    lba, size, _ = record(data, sector * 2048 + 156)
    for name in path:
        for at in records(data, lba, size):
            if record(data, at)[2] == name.encode("utf-16-be"):
                lba, size, _ = record(data, at)
                break
    return list(records(data, lba, size))


def cross_joliet_extents(image, path):
    """Points every Joliet record of the folder at sector 18, so that no file
    of it is the same file in the other trees by its sectors either."""
    with open(image, "r+b") as f:
        for at in joliet_records(image, path):
            f.seek(at + 2)
            f.write((18).to_bytes(4, "little") + (18).to_bytes(4, "big"))


def image_open_figures(runs):
    """Seconds qrax-check takes on an image of IMAGE_ENTRIES empty files in
    one folder whose Joliet records match nothing in the Rock Ridge tree:
    names cut (110 characters, longer than Joliet holds) and sectors moved;
    and on the same image with short names and its sectors as made, where
    everything matches."""
    check = os.path.join(BUILD, "tools", "qrax-check")
    times = {}
    with tempfile.TemporaryDirectory() as tmp:
        for kind, length in (("cut", 110), ("short", 12)):
            folder = os.path.join(tmp, kind)
            os.makedirs(os.path.join(folder, "Exes", "many"))
            for n in range(IMAGE_ENTRIES):
                name = f"{n:06d}".ljust(length - 4, "x") + ".txt"
                open(os.path.join(folder, "Exes", "many", name), "w").close()
            image = os.path.join(tmp, kind + ".iso")
            subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-joliet-long", "-o", image,
                            folder], check=True, capture_output=True)
            if kind == "cut":
                cross_joliet_extents(image, ["Exes", "many"])
            samples = []
            for _ in range(runs):
                start = time.monotonic()
                subprocess.run([check, image], capture_output=True)
                samples.append(time.monotonic() - start)
            times[kind] = statistics.median(samples)
    return times


def shared_folder_figures(runs):
    out = run([os.path.join(BENCH, "sharedfolders_bench"), "--runs", str(runs)])
    m = re.search(r"shared ([\d.]+) ms \((\d+) entries.*each once ([\d.]+) ms \((\d+) entries",
                  out)
    return [float(v) for v in m.groups()] if m else None


def disc_drive_figures(runs):
    out = run([os.path.join(BENCH, "discdrive_bench"), "--runs", str(runs)])
    read = re.search(r"read: mount ([\d.]+) ms, mount again ([\d.]+) ms, image ([\d.]+) ms, "
                     r"disk file ([\d.]+) ms", out)
    listing = re.search(r"list: mount first ([\d.]+) ms, mount again ([\d.]+) ms, disk ([\d.]+) ms",
                        out)
    if not read or not listing:
        return None
    return [float(v) for v in read.groups()], [float(v) for v in listing.groups()]


def windows_start_figures(runs):
    marker = os.environ.get("QRAX_WINDOWS_MARKER", os.path.join(
        ROOT, "build", "dev", "tests", "winmarker", "MARK.EXE"))
    if not os.path.isfile(marker):
        print(f"Windows start: no marker program at {marker}")
        return
    result = subprocess.run([os.path.join(BENCH, "wine_start_bench"), marker, str(runs)],
                            capture_output=True, text=True)
    rows = [line for line in result.stdout.splitlines() if "ratio" in line]
    print("\n".join(rows) if rows else "Windows start: wine_start_bench gave no figures: " +
          result.stderr.strip()[-300:])
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--no-callgrind", action="store_true")
    a = parser.parse_args()

    shares = cpu_shares(a.seconds)
    for state, target in (("drifting", 2.0), ("still", 0.3), ("inactive", 0.2)):
        row(f"CPU share, {state}", shares[state], "%", target, "target", note="(at most 1)")
    shares = cpu_shares(a.seconds, 2)
    for state, target in (("drifting", 2.0), ("still", 0.5)):
        row(f"CPU share, {state}, 2x", shares[state], "%", target, "target", note="(at most 1)")

    figures, counts = frame_figures(not a.no_callgrind)
    for label, frame, floor in figures:
        row(f"frame, {label}", frame, "us", floor, "floor: view copy + pictures",
            note="(target 2 or less)")
    if counts and all(counts):
        row("frame instructions, both scenes", counts[0] / 1e6, "MIr", counts[1] / 1e6,
            "floor instructions")

    out = run([os.path.join(BENCH, "strip_bench")])
    m = re.search(r"redraw.*?: ([\d.]+) us.*?floor.*?: ([\d.]+) us", out, re.S)
    if m:
        row("tab strip redraw, all open", float(m.group(1)), "us", float(m.group(2)),
            "floor: one buffer copy")

    program, empty, peak = startup_figures(a.runs)
    p = statistics.median(t for t, _ in program) * 1000
    e = statistics.median(t for t, _ in empty) * 1000
    row("start-up, 27 features", p, "ms", e, "empty Qt Widgets window",
        note="(target under 150 ms and 2 or less)")
    empty_kb = statistics.median(k for _, k in empty)
    if peak:
        row("peak RSS, every page opened", peak / 1024, "MB", empty_kb / 1024,
            "empty Qt Widgets window", note="(target 60 MB or less)")

    opened = image_open_figures(min(a.runs, 3))
    row(f"image of {IMAGE_ENTRIES} entries, names cut", opened["cut"], "s", opened["short"],
        "the same with matching names", note="(linear: about 1)")

    shared = shared_folder_figures(a.runs)
    if shared:
        row("tree of folders named 3 times", shared[0], "ms", shared[2],
            "each folder named once", note=f"(target 2 or less; {shared[1]:.0f} and "
                                           f"{shared[3]:.0f} entries)")
    else:
        print("shared folders: sharedfolders_bench gave no figures")

    drive = disc_drive_figures(a.runs)
    if drive:
        (mount, again, image, disk_file), (first, listed, disk) = drive
        row("disc drive, 64 MB file read", mount, "ms", image, "the same bytes from the image",
            ratio=image / mount,
            note=f"(speed; target 0.5 or more; from the mount's pages {again:.1f} ms, "
                 f"a file on disk {disk_file:.1f} ms)")
        row("disc drive, 10 000 entries listed", listed, "ms", disk, "the same folder on disk",
            note=f"(target 2 or less; first on a fresh mount {first:.1f} ms)")
    else:
        print("disc drive: discdrive_bench gave no figures")

    windows_start_figures(a.runs)

    for name, value, unit, reference, ref_label, note in shelffigures.figures(
            BUILD, BENCH, DISC, a.runs, share):
        row(name, value, unit, reference, ref_label, note=note)

    rss = video_cycle_figures()
    if VIDEO_CYCLES in rss and CYCLES_WARM_UP in rss:
        row(f"RSS growth, video cycles {CYCLES_WARM_UP}-{VIDEO_CYCLES}",
            rss[VIDEO_CYCLES] - rss[CYCLES_WARM_UP], "kB", 512, "target: flat",
            note="(at most 1; RSS by cycle: " +
                 " ".join(f"{c}:{kb}" for c, kb in sorted(rss.items()) if c % 50 == 0 or c == 1) + ")")
    else:
        print(f"RSS growth, video cycles: growth_bench stopped after {max(rss, default=0)} cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
