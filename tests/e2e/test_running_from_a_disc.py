# SPDX-License-Identifier: GPL-2.0-or-later
"""Running from a disc: the command line (help, version, a DISC that cannot
be entered, which need no display), a disc given by argument or as the
working directory, an ISO-style disc (upper-case names, read-only) and a
folder that is no disc at all."""

import os
import subprocess
import tempfile
import time
import unittest

from harness import E2ETest, App, QRAX_BIN, SPLASH, MAIN, ERROR_BOX, set_writable, snapshot, wait_for


def run_without_display(args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([QRAX_BIN] + args, env=env, capture_output=True, text=True, timeout=20)


class CommandLineTest(unittest.TestCase):
    """Answers that come before any window: with no display at all, a window
    could not even be tried without Qt aborting."""

    def test_help_and_version(self):
        result = run_without_display(["--help"])
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("Usage: qrax [--scale N] [--fullscreen] [--shelf | DISC]\n"),
                        result.stdout)
        self.assertIn("--version", result.stdout)
        result = run_without_display(["--version"])
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, "qrax (QRAX: The Disc) 2.99\n")

    def test_disc_that_cannot_be_entered(self):
        scratch = tempfile.mkdtemp(prefix="qrax-args-")
        try:
            image = os.path.join(scratch, "disc.iso")
            open(image, "wb").close()
            nowhere = os.path.join(scratch, "nowhere")
            for disc, line in ((nowhere, "cannot use '%s' as the disc folder: No such file or "
                                         "directory" % nowhere),
                               (image, "disc.iso: not a disc image: no ISO 9660 volume descriptor "
                                       "in sector 16 of 2048-, 2352- or 2336-byte sectors")):
                result = run_without_display([disc])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, "qrax: %s\n" % line)
            result = run_without_display(["--frobnicate"])
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr, "qrax: unrecognized option '--frobnicate'\n"
                                            "Try 'qrax --help' for more information.\n")
            # A bad scale is one line, the line saying what is wanted.
            result = run_without_display(["--scale", "7"])
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr,
                             "qrax: invalid scale '7': a whole number from 1 to 4\n")
        finally:
            os.remove(image)
            os.rmdir(scratch)


class LaunchedApp(App):
    """The program started with the given arguments in the given folder."""

    def __init__(self, session, args, cwd):
        self.launch(session, [QRAX_BIN] + args, session.env, cwd)


def upper_case_names(root):
    """Renames every file and folder under root to upper case, deepest first."""
    for folder, dirs, files in os.walk(root, topdown=False):
        for name in dirs + files:
            if name != name.upper():
                os.rename(os.path.join(folder, name), os.path.join(folder, name.upper()))


class RunningFromADiscTest(E2ETest):

    def tearDown(self):
        set_writable(self.disc.root, True)
        super().tearDown()

    def launch(self, args, cwd):
        self.app = LaunchedApp(self.x, args, cwd)
        return self.app

    def reach_main_window_without_error(self):
        """Waits for the splash, hands over with a click and checks that no
        error box showed up on the way."""
        boxes = []
        splash = wait_for(lambda: boxes.extend(self.x.windows(ERROR_BOX)) or self.x.windows(SPLASH), 10)
        self.assertTrue(splash, "no splash window")
        g = self.x.geometry(splash[0])
        self.assertTrue(wait_for(lambda: boxes.extend(self.x.windows(ERROR_BOX)) or self.x.splash_drawn(g),
                                 5), "no splash picture")
        self.x.click(g["x"] + 320, g["y"] + 240)
        handed = wait_for(lambda: boxes.extend(self.x.windows(ERROR_BOX)) or self.x.handed_over(), 12)
        self.assertTrue(handed, "no hand-over")
        # Time for a box that came with the main window.
        time.sleep(1.0)
        boxes += self.x.windows(ERROR_BOX)
        self.assertEqual(boxes, [], "an error box")
        self.assertTrue(self.app.running())

    def test_iso_style_disc_by_argument(self):
        # The names as an ISO image mounts them, read-only; started from
        # another folder with the disc as argument.
        upper_case_names(self.disc.root)
        self.assertTrue(os.path.isfile(self.disc.path("ENGINE/CONTROL/CTR.TXT")))
        set_writable(self.disc.root, False)
        before = snapshot(self.disc.root)
        self.launch([self.disc.root], cwd=self.x.home)
        self.reach_main_window_without_error()
        self.x.close_window(self.x.windows(MAIN)[0])
        self.assertTrue(wait_for(lambda: not self.app.running(), 20), "still running")
        self.assertEqual(self.app.proc.returncode, 0)
        self.assertEqual(snapshot(self.disc.root), before, "something was written on the disc")

    def test_working_directory_is_the_disc(self):
        self.launch([], cwd=self.disc.root)
        self.reach_main_window_without_error()

    def test_folder_that_is_no_disc(self):
        # The first box is the missing settings file; the credits and
        # launcher windows each miss their picture too. One box at a time,
        # each dismissed, then the hand-over to an empty main window.
        empty = os.path.join(self.x.home, "empty")
        os.mkdir(empty)
        self.launch([empty], cwd=self.x.home)
        shown = []
        for _ in range(3):
            box = wait_for(lambda: self.x.windows(ERROR_BOX), 10)
            self.assertTrue(box, "no error box")
            self.assertEqual(len(box), 1)
            self.assertNotIn(box[0], shown)
            shown.append(box[0])
            self.x.key(box[0], "Return")
            self.assertTrue(wait_for(lambda: box[0] not in self.x.windows(ERROR_BOX), 10))
        self.assertTrue(wait_for(self.x.handed_over, 12), "no hand-over")
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.assertTrue(self.app.running())
        self.x.close_window(self.x.windows(MAIN)[0])
        self.assertTrue(wait_for(lambda: not self.app.running(), 20), "still running")
        self.assertEqual(self.app.proc.returncode, 0)
        self.assertEqual(os.listdir(empty), [])


if __name__ == "__main__":
    unittest.main()
