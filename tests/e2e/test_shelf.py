# SPDX-License-Identifier: GPL-2.0-or-later
"""The shelf under a real X server: `qrax FOLDER` shows a tile for each disc
of the folder, with its cover, and counts what is no disc; typing filters
the tiles; Return opens the chosen disc, whose main window appears, and
closing that brings the shelf back with the disc chosen; `qrax --shelf` then
lists it first. The cover is the main window as it first appears: beside
the moving sprites and banners, the window on the screen shows what the
cover shows (the unit test compares the first frame pixel for pixel; on the
screen the sprites drift from the first frame on, under the splash)."""

import os
import re
import subprocess
import unittest

from harness import (BUILD_DIR, MAIN, QRAX_BIN, SPLASH, App, E2ETest, wait_for)

SHELF = "QRAX: The Disc - Shelf"
THUMBNAILER = os.path.join(BUILD_DIR, "tools", "qrax-thumbnail")
FACE = (160, 121)
LOG = {"QT_LOGGING_RULES": "qrax.shelf.debug=true"}


class Program(App):
    """qrax with any arguments, started in HOME."""

    def __init__(self, session, args, extra_env):
        env = dict(session.env)
        env.update(extra_env)
        self.launch(session, [QRAX_BIN, *args], env, session.home)


def mean_error(a, b):
    """The mean difference of two pictures of one size, 0 (same) to 1."""
    out = subprocess.run(["compare", "-metric", "MAE", a, b, "null:"], capture_output=True,
                         text=True).stderr
    return float(re.search(r"\(([\d.e+-]+)\)", out).group(1))


class ShelfTest(E2ETest):

    def setUp(self):
        super().setUp()
        self.folder = os.path.join(self.x.home, "discs")
        os.mkdir(self.folder)
        for name, label in (("Issue 1.iso", "ISSUE ONE"), ("Issue 2.iso", "ISSUE TWO")):
            subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", label, "-o",
                            os.path.join(self.folder, name), self.disc.root], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.symlink(self.disc.root, os.path.join(self.folder, "Sample"))
        with open(os.path.join(self.folder, "junk.iso"), "wb") as f:
            f.write(b"\x5a" * 50000)

    def shot(self, name):
        return self.x.screenshot(os.path.join(self.x.home, name))

    def crop(self, png, x, y, w, h, name, scale=None):
        out = os.path.join(self.x.home, name)
        args = ["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        if scale:
            args += ["-resize", scale]
        subprocess.run(args + [out], check=True)
        return out

    def thumbnail(self, disc, size, name):
        out = os.path.join(self.x.home, name)
        result = subprocess.run([THUMBNAILER, "-s", str(size), disc, out], capture_output=True,
                                env=self.x.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def painted(self):
        """The faces the shelf last painted: {row: (x, y, kind, path)}."""
        faces = {}
        for line in self.app.said().splitlines():
            m = re.search(r"painted (\d+) at (-?\d+) (-?\d+) (\w+) (.*)$", line)
            if m:
                faces[int(m.group(1))] = (int(m.group(2)), int(m.group(3)), m.group(4), m.group(5))
        return faces

    def last(self, word):
        """What the shelf last said after `word`."""
        start = "qrax.shelf: " + word + " "
        lines = [line for line in self.app.said().splitlines() if line.startswith(start)]
        return lines[-1][len(start):] if lines else None

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_shelf_of_a_folder(self):
        self.app = Program(self.x, [self.folder], LOG)
        self.assertTrue(self.app.wait_window(SHELF), "no shelf window")
        discs = {self.path(n) for n in ("Issue 1.iso", "Issue 2.iso", "Sample")}
        self.assertTrue(wait_for(lambda: {f[3] for f in self.painted().values()
                                          if f[2] == "cover"} == discs, 20),
                        "not every disc's tile was painted: " + self.where_things_stand())
        self.assertTrue(wait_for(lambda: "not discs: 1" in self.app.said(), 5))

        # Each tile shows its disc's cover.
        screen = self.shot("shelf.png")
        for row, (x, y, _, disc) in self.painted().items():
            face = self.crop(screen, x, y, *FACE, f"face{row}.png")
            cover = self.thumbnail(disc, 256, f"cover{row}.png")
            subprocess.run(["convert", cover, "-resize", "%dx%d!" % FACE, cover], check=True)
            self.assertLess(mean_error(face, cover), 0.03, disc)

        # Typing filters, by label or file name, ignoring letter case.
        shelf = self.x.windows(SHELF)[0]
        self.x.key(shelf, "i")
        self.x.run(["xdotool", "type", "ssue T"], check=True)
        self.assertTrue(wait_for(lambda: self.last("filter") == "issue T shows 1", 5),
                        self.app.said()[-1000:])
        self.assertTrue(wait_for(lambda: self.last("chosen") == self.path("Issue 2.iso"), 5))

        # Return opens the disc; its main window appears and the shelf steps
        # aside.
        self.x.key(shelf, "Return")
        splash = self.app.wait_window(SPLASH, 20)
        self.assertTrue(splash, "the disc's splash never showed: " + self.where_things_stand())
        self.assertFalse(self.x.windows(SHELF))
        g = self.x.geometry(splash)
        self.x.click(g["x"] + 320, g["y"] + 240)
        self.assertTrue(wait_for(lambda: self.x.handed_over() and self.x.windows(MAIN), 15),
                        "the disc's main window never showed: " + self.where_things_stand())
        self.check_main_window_is_the_cover(self.path("Issue 2.iso"))

        # Closing it brings the shelf back, with that disc chosen.
        self.x.close_window(self.x.windows(MAIN)[0])
        self.assertTrue(wait_for(lambda: self.x.windows(SHELF), 15), self.where_things_stand())
        self.assertTrue(wait_for(lambda: self.last("back from") ==
                                 self.path("Issue 2.iso") + " chosen " + self.path("Issue 2.iso"),
                                 5), self.app.said()[-1000:])
        self.x.close_window(self.x.windows(SHELF)[0])
        self.assertTrue(wait_for(lambda: not self.app.running(), 10), "the shelf did not end")
        self.app.stop()

        # The menu's shelf lists it first, the sample disc after it.
        self.app = Program(self.x, ["--shelf"], LOG)
        self.assertTrue(self.app.wait_window(SHELF), "no shelf window")
        self.assertTrue(wait_for(lambda: len(self.painted()) >= 2, 20), self.where_things_stand())
        faces = self.painted()
        self.assertEqual(faces[0][3], self.path("Issue 2.iso"))
        self.assertEqual(faces[1][3], os.path.realpath(os.path.join(BUILD_DIR, "disc")))

    def check_main_window_is_the_cover(self, disc):
        """The main window, scaled down, shows the cover scaled down wherever
        neither sprites nor banners move: the bars, the strip and the
        links left of the view, the view above the sprites (the control
        bar), the bottom bar beside the banners."""
        g = self.x.geometry(self.x.windows(MAIN)[0])
        # Rested low in the middle of the view, the pointer steers nothing.
        self.x.move(g["x"] + 121 + 259, g["y"] + 425)
        window = self.crop(self.shot("main.png"), g["x"], g["y"], 639, 482, "window.png", "25%")
        cover = self.thumbnail(disc, 639, "fullcover.png")
        subprocess.run(["convert", cover, "-resize", "25%", cover], check=True)
        for x, y, w, h in ((0, 0, 29, 120), (31, 0, 128, 19), (31, 111, 12, 9), (146, 111, 13, 9)):
            self.assertLess(mean_error(self.crop(window, x, y, w, h, "w.png"),
                                       self.crop(cover, x, y, w, h, "c.png")), 0.02,
                            f"the window differs from the cover at {x},{y} {w}x{h} (a quarter)")


if __name__ == "__main__":
    unittest.main()
