# SPDX-License-Identifier: GPL-2.0-or-later
"""The launcher window under a real X server: a Demos entry lays it over the
feature picture once the page has arrived, the main view stands still while
it is shown, and a launch button runs its program from Exes/, closes the
window and lets the main view move again."""

import os
import signal
import stat
import subprocess
import threading
import time
import unittest

from harness import (ERROR_BOX, E2ETest, XSession, find_picture, install_recorder, log_lines,
                     read_ppm, wait_for)
from test_banners import MARKER

STRIP = (0, 80)
VIEW = (121, 0, 518, 440)
# The demo action button at the right edge of the view (client coordinates).
DEMO_ACTION = (626, 52)


def launchers(session):
    """The launcher when it is shown: it has no caption of its own, so the
    window system names it after the program."""
    out = session.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"])
    return [int(w) for w in out.split()
            if session.run(["xdotool", "getwindowname", w]).strip() == "qrax"]


class LauncherRig(E2ETest):
    """A recording opener, a launch list on the first Demos entry and the
    way to its launcher; no tests of its own."""

    def setUp(self):
        super().setUp()
        self.scale = 1
        self.install_recorder()

    def at_scale_two(self):
        """A screen big enough for the window at twice its size."""
        self.x.close()
        self.x = XSession(1600, 1200)
        self.scale = 2
        self.install_recorder()

    def s(self, v):
        return v * self.scale

    def install_recorder(self):
        self.env, self.log = install_recorder(self.x.home)
        self.env["QT_SCALE_FACTOR"] = str(self.scale)
        # For a failure: when and why the program became active or inactive,
        # the rows chosen in the strip and how the page and the launcher went.
        self.env["QT_LOGGING_RULES"] = ";".join(
            "qrax.%s.debug=true" % c for c in ("activation", "strip", "page", "launcher", "frametimer"))

    def launchers(self):
        return launchers(self.x)

    def program(self, name):
        self.disc.write("Exes/" + name, MARKER)
        os.chmod(self.disc.path("Exes/" + name), stat.S_IRWXU)

    def demo_list(self, launch_list):
        """Sets the launch list of feature 0, the first Demos entry."""
        name = "Database/Control/featur0.txt"
        with open(self.disc.path(name), "rb") as f:
            lines = f.read().split(b"\r\n")
        lines[lines.index(b"*Demo Path") + 1] = launch_list.encode("cp1252")
        self.disc.write(name, b"\r\n".join(lines))

    def open_launcher(self, image=None):
        """Chooses the first Demos entry (of the disc folder, or of `image`);
        returns the main window's and the launcher's client geometry once the
        launcher is shown."""
        main = self.open_main_window(self.env, image)
        ox, oy = main["x"], main["y"]
        self.open_section(main, 28, self.scale)
        self.x.click(ox + self.s(STRIP[0] + 40), oy + self.s(STRIP[1] + 44))
        self.x.move(ox + self.s(60), oy + self.s(470))
        found = wait_for(lambda: self.launchers(), 10)
        self.assertTrue(found, "no launcher window: " + self.where_things_stand())
        return main, self.x.geometry(found[0])

    def view_shot(self, main, path):
        w, h, px = read_ppm(self.x.screenshot(path))
        x0, y0, vw, vh = self.view(main)
        return b"".join(px[((y0 + y) * w + x0) * 3:((y0 + y) * w + x0 + vw) * 3]
                        for y in range(vh))

    def view(self, main):
        return (main["x"] + self.s(VIEW[0]), main["y"] + self.s(VIEW[1]), self.s(VIEW[2]),
                self.s(VIEW[3]))

    def calls(self):
        return log_lines(self.log)

    def press_without_runners(self):
        """Presses the first launch button with nothing on PATH but the
        recording opener; returns the texts of the error boxes shown, once
        the one box that must come has been closed."""
        self.env["PATH"] = os.path.join(self.x.home, "bin")
        self.env["QRAX_ECHO_ERRORS"] = "1"
        main, launcher = self.open_launcher()
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        box = wait_for(lambda: self.x.windows(ERROR_BOX), 10)
        self.assertTrue(box, "no error box")
        self.assertEqual(len(self.x.windows(ERROR_BOX)), 1)
        self.x.key(box[0], "Return")
        self.assertTrue(wait_for(lambda: not self.x.windows(ERROR_BOX), 5))
        self.assertTrue(self.app.running())
        prefix = "error box: "
        return [line[len(prefix):] for line in self.app.said().splitlines()
                if line.startswith(prefix)]


class LauncherTest(LauncherRig):

    def test_demo_launcher_runs_a_program_and_lets_the_view_move(self):
        self.demo_launcher()

    def test_demo_launcher_lies_over_the_picture_at_scale_two(self):
        self.at_scale_two()
        self.demo_launcher()

    def test_a_busy_window_manager_holds_clicks_and_loses_none(self):
        # On a loaded machine the window manager may stall just as a click
        # comes: the X server holds the click (its click-to-focus grab) until
        # the window manager has seen it. Here it stalls for a second at
        # every click, the hand-over from the splash included.
        self.program("MARKER")
        self.demo_list('"Run the marker", MARKER')
        click = self.x.click

        def click_while_stalled(x, y, button=1):
            os.kill(self.x.wm.pid, signal.SIGSTOP)
            resume = threading.Timer(1.0, os.kill, (self.x.wm.pid, signal.SIGCONT))
            resume.start()
            try:
                click(x, y, button)
            finally:
                resume.join()

        self.x.click = click_while_stalled
        self.open_launcher()
        chosen = [line for line in self.app.said().splitlines() if "chosen:" in line]
        self.assertEqual([line.split("chosen: ")[1] for line in chosen],
                         ['"Demos"', '"D00Thunderkeel"'])

    def demo_launcher(self):
        self.program("MARKER")
        self.demo_list('"Run the marker", MARKER, "Read me", readme.txt')
        main, launcher = self.open_launcher()
        ox, oy = main["x"], main["y"]

        # Over the feature picture of the page at rest (x 30..33 in the view,
        # drawn 8 px right and 7 px down), with exactly its size.
        width, height = read_ppm(self.disc.path("Database/Images/feat0.bmp"))[:2]
        self.assertEqual((launcher["width"], launcher["height"]), (self.s(width), self.s(height)))
        page_x = round((launcher["x"] - ox) / self.scale) - VIEW[0] - 8
        self.assertGreaterEqual(page_x, 30)
        self.assertLess(page_x, 34)
        self.assertLessEqual(abs(launcher["y"] - oy - self.s(55 + 7)), self.scale - 1)

        # The main view stands still: the pointer over the demo action
        # button highlights nothing.
        shots = os.path.join(self.x.home, "view%d.png")
        time.sleep(0.3)
        still = self.view_shot(main, shots % 1)
        self.x.move(ox + self.s(DEMO_ACTION[0]), oy + self.s(DEMO_ACTION[1]))
        time.sleep(0.6)
        self.assertTrue(self.view_shot(main, shots % 2) == still, "the main view moved")

        # The first button (top 32, 57 px high) runs its program from Exes/.
        self.x.click(launcher["x"] + self.s(60), launcher["y"] + self.s(60))
        ran = self.disc.path("marker-ran")
        self.assertTrue(wait_for(lambda: os.path.exists(ran) and os.path.getsize(ran) > 0, 5),
                        "the program did not run")
        with open(ran) as f:
            self.assertEqual(f.read(), "0|" + os.path.realpath(self.disc.root))
        self.assertTrue(wait_for(lambda: not self.launchers(), 5), "the launcher stayed open")
        self.assertEqual(self.calls(), [])

        # The frame loop runs again: the pointer, still over the demo action
        # button, now brings up its caption.
        self.x.move(ox + self.s(DEMO_ACTION[0] - 2), oy + self.s(DEMO_ACTION[1]))
        self.assertTrue(wait_for(lambda: self.view_shot(main, shots % 3) != still, 5),
                        "the main view did not move again")

        # The page stands where it stood: its picture lies where the launcher lay.
        # (At scale two every picture pixel is a 2x2 square.)
        scaled = os.path.join(self.x.home, "picture.png")
        subprocess.run(["convert", self.disc.path("Database/Images/feat0.bmp"), "-scale",
                        "%d%%" % (100 * self.scale), scaled], check=True)
        picture = read_ppm(scaled)
        screen = read_ppm(self.x.screenshot(shots % 4))
        at = find_picture(screen, picture, self.view(main))
        self.assertIsNotNone(at, "the feature picture is not in the view")
        # Exactly, also at scale two with the main window at an odd screen
        # position.
        self.assertEqual(at, (launcher["x"], launcher["y"]))
        self.assertTrue(self.app.running())

    def test_target_with_shell_characters_runs_the_named_file(self):
        # A program whose name holds shell characters runs as itself: no shell
        # splits it into commands.
        self.program("m;touch pwned")
        self.demo_list('"Shell characters", "m;touch pwned", Other, MARKER')
        main, launcher = self.open_launcher()
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        ran = self.disc.path("marker-ran")
        self.assertTrue(wait_for(lambda: os.path.exists(ran) and os.path.getsize(ran) > 0, 5),
                        "the program did not run")
        self.assertFalse(os.path.exists(self.disc.path("pwned")))
        self.assertFalse(os.path.exists(self.disc.path("Exes/pwned")))
        self.assertEqual(self.calls(), [])


if __name__ == "__main__":
    unittest.main()
