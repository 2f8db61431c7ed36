# SPDX-License-Identifier: GPL-2.0-or-later
"""The shelf's figures for bench/run.py, on a folder of SHELF_IMAGES images
made from the sample disc (its pictures and control files, without its
videos, music and programs), each with its own label and its grid picture
recoloured:

  shelf shown      process start until the shelf's window is shown, against
                   the empty Qt Widgets window, the two taken in turns
  tiles, cold      process start until every image's tile has joined the
                   shelf, with no thumbnail cached, on two cores
  tiles, again     the same on a second start, from the thumbnails the first
                   start cached
  peak RSS         the shelf's once every tile has joined
  at rest          the shelf's CPU share once every tile has joined
  thumbnailer      the CPU time (user and system) of qrax-thumbnail on one
                   image against an empty program of the same libraries (Qt
                   Core, Qt Gui, libisofs) that reads the image's first
                   megabyte, each on one core, taken in turns; their wall
                   times and head -c 1M's noted beside

The shelf tells when its window is shown and each tile joins
(QT_LOGGING_RULES qrax.shelf.debug), its messages stamped with the
monotonic clock (QT_MESSAGE_PATTERN %{time boot}).
"""

import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from harness import App, XSession, wait_for

SHELF_IMAGES = 200
# Two of the cores this process may run on (the last two), so that the
# figure is taken on two cores on any machine.
TWO_CORES = ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[-2:])
LOG_ENV = {"QT_LOGGING_RULES": "qrax.shelf.debug=true",
           "QT_MESSAGE_PATTERN": "%{time boot} %{message}"}


def make_images(disc, folder, count):
    """count images of the disc in folder: one ISO made by xorriso, copied
    with the volume labels (primary and Joliet) and the grid picture's
    pixels changed."""
    stage = os.path.join(folder, ".stage")
    shutil.copytree(disc, stage, ignore=shutil.ignore_patterns("Video", "Audio", "Exes"))
    base = os.path.join(folder, ".base.iso")
    subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "ISSUE 000", "-o", base, stage],
                   check=True, capture_output=True)
    grid = os.path.join(stage, "Engine", "Images", "grid.bmp")
    with open(grid, "rb") as f:
        grid_bytes = f.read()
    with open(base, "rb") as f:
        image = bytearray(f.read())
    at = image.find(grid_bytes)
    assert at > 0, "the grid picture is not in the image"
    pixels = at + int.from_bytes(grid_bytes[10:14], "little")
    end = at + len(grid_bytes)
    labels = [s * 2048 + 40 for s in range(16, 20) if image[s * 2048 + 1:s * 2048 + 6] == b"CD001"
              and image[s * 2048] in (1, 2)]
    original = bytes(image[pixels:end])
    for n in range(1, count + 1):
        label = f"ISSUE {n:03d}"
        for offset in labels:
            if image[offset - 40] == 1:
                image[offset:offset + 32] = label.ljust(32).encode()
            else:
                image[offset:offset + 32] = label.ljust(16).encode("utf-16-be")
        # Channels turned round and shifted, differently for each.
        shift, turn = (n * 37) % 200, n % 3
        recoloured = bytearray(original)
        for i in range(0, len(recoloured) - 2, 3):
            b, g, r = recoloured[i:i + 3]
            b, g, r = ((b, g, r), (g, r, b), (r, b, g))[turn]
            recoloured[i:i + 3] = bytes(((b + shift) % 256, g, (r + shift // 2) % 256))
        image[pixels:end] = recoloured
        with open(os.path.join(folder, f"issue {n:03d}.iso"), "wb") as f:
            f.write(image)
    os.remove(base)
    shutil.rmtree(stage)


class Shelf(App):
    """qrax FOLDER, pinned, with its messages kept."""

    def __init__(self, x, program, folder, cache, cpus=None):
        env = dict(x.env, XDG_CACHE_HOME=cache, **LOG_ENV)
        args = [program, folder]
        if cpus:
            args = ["taskset", "-c", cpus] + args
        self.started = time.monotonic()
        self.launch(x, args, env, x.home)

    def when(self, word):
        """The times (from the start) of the messages starting with word."""
        found = []
        for line in self.said().splitlines():
            m = re.match(r"\s*([\d.]+) (.*)$", line)
            if m and m.group(2).startswith(word):
                found.append(float(m.group(1)) - self.started)
        return found


def figures(build, bench, disc, runs, share):
    """The figures, as (name, value, unit, reference, reference name,
    note) rows."""
    program = os.path.join(build, "src", "qrax")
    rows = []
    x = XSession(1280, 1024)
    tmp = tempfile.mkdtemp(prefix="qrax-shelf-bench-")
    try:
        folder = os.path.join(tmp, "discs")
        os.mkdir(folder)
        make_images(disc, folder, SHELF_IMAGES)

        def all_joined(shelf):
            return len(shelf.when("joined")) == SHELF_IMAGES

        # Cold and again, each from a cache of its own.
        cold, again, peaks, rests = [], [], [], []
        for run in range(max(1, min(runs, 3))):
            cache = os.path.join(tmp, f"cache{run}")
            for into in (cold, again):
                shelf = Shelf(x, program, folder, cache, TWO_CORES)
                try:
                    if not wait_for(lambda: all_joined(shelf), 60, 0.02):
                        raise RuntimeError("%d of %d tiles joined: %s" % (
                            len(shelf.when("joined")), SHELF_IMAGES, shelf.said()[-300:]))
                    into.append(max(shelf.when("joined")))
                    if into is cold:
                        with open(f"/proc/{shelf.proc.pid}/status") as f:
                            peaks.append(int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1)))
                        time.sleep(1)
                        rests.append(share(shelf.proc.pid, 3))
                finally:
                    shelf.stop()

        # The window shown, taken in turns with the empty Qt window.
        shown, empty = [], []
        cache = os.path.join(tmp, "cache0")
        for _ in range(max(runs, 9)):
            shelf = Shelf(x, program, folder, cache)
            try:
                if not wait_for(lambda: shelf.when("shown"), 20, 0.005):
                    raise RuntimeError("the shelf was never shown: " + shelf.said()[-500:])
                shown.append(shelf.when("shown")[0])
            finally:
                shelf.stop()
            t0 = time.monotonic()
            out = subprocess.run([os.path.join(bench, "empty_widgets")], env=x.env,
                                 capture_output=True, text=True).stdout.split()
            empty.append(float(out[0]) - t0)

        rows.append(("shelf shown", statistics.median(shown) * 1000, "ms",
                     statistics.median(empty) * 1000, "empty Qt Widgets window",
                     "(target 1.2 or less)"))
        rows.append((f"all {SHELF_IMAGES} tiles, cold, 2 cores", statistics.median(cold), "s", 3.0,
                     "target", "(at most 1)"))
        rows.append((f"all {SHELF_IMAGES} tiles, again", statistics.median(again), "s", 0.5,
                     "target", "(at most 1)"))
        rows.append((f"peak RSS, {SHELF_IMAGES} tiles", statistics.median(peaks) / 1024, "MB", 80,
                     "target", "(at most 1)"))
        rows.append(("shelf at rest, CPU share", max(rests), "%", 0.1, "target: none",
                     "(no timer runs; at most 1)"))

        image = os.path.join(folder, "issue 001.iso")
        out = os.path.join(tmp, "cover.png")
        cpu = {"thumb": [], "head": [], "bare": []}
        wall = {"thumb": [], "head": [], "bare": []}
        for _ in range(runs * 3):
            for kind, args in (("thumb", [os.path.join(build, "tools", "qrax-thumbnail"), "-s",
                                          "256", image, out]),
                               ("head", [os.path.join(bench, "read_head"), image]),
                               ("bare", ["head", "-c", "1048576", image])):
                t0 = time.monotonic()
                proc = subprocess.Popen(["taskset", "-c", TWO_CORES.split(",")[0]] + args,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                _, status, usage = os.wait4(proc.pid, 0)
                wall[kind].append(time.monotonic() - t0)
                proc.returncode = os.waitstatus_to_exitcode(status)
                if proc.returncode != 0:
                    raise RuntimeError(f"{args[0]} failed: {proc.returncode}")
                cpu[kind].append(usage.ru_utime + usage.ru_stime)
        ms = {k: {"cpu": statistics.median(cpu[k]) * 1000, "wall": statistics.median(wall[k]) * 1000}
              for k in cpu}
        rows.append(("qrax-thumbnail, one image, CPU", ms["thumb"]["cpu"], "ms", ms["head"]["cpu"],
                     "empty program, its libraries, 1 MB",
                     f"(target 2 or less; wall {ms['thumb']['wall']:.1f} against "
                     f"{ms['head']['wall']:.1f} ms, head -c 1M {ms['bare']['wall']:.1f} ms)"))
        return rows
    finally:
        x.close()
        shutil.rmtree(tmp, ignore_errors=True)
