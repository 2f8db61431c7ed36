# SPDX-License-Identifier: GPL-2.0-or-later
"""Windows programs in the real Wine under Xvfb: a launch button whose
target is a Windows program (winmarker.c, cross-compiled at build time)
runs it as from the CD: from D:, a CD-ROM drive that is the disc (a folder
disc itself, an ISO served as a folder), with the disc's label, in the
front-end's own Wine prefix, which the first run makes while a small window
says so; nothing is copied, and neither ~/.wine nor the user's WINEPREFIX
is touched. The program writes what it saw. Without Wine, one box names the
package."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import ERROR_BOX, wait_for
import test_launcher

MARKER = os.environ.get("QRAX_WINDOWS_MARKER", "")
PREPARING = "Preparing to run Windows programs"


def windows_path(path):
    """The path as Wine shows it through its Z: drive."""
    return "Z:" + path.replace("/", "\\")


class WindowsProgramTest(test_launcher.LauncherRig):

    @classmethod
    def setUpClass(cls):
        # One data folder for the class: the prefix is made once, by the
        # first run, and taken as it is by the next.
        cls.data = tempfile.mkdtemp(prefix="qrax-wine-data-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.data, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(MARKER), "the Windows marker program was not built "
                        "(x86_64-w64-mingw32-gcc, package gcc-mingw-w64-x86-64)")
        with open(MARKER, "rb") as f:
            self.disc.write("Exes/WIN/MARK.EXE", f.read())
        self.disc.write("TOP.TXT", "the disc's top\r\n")
        self.demo_list('"Run the Windows demo", win\\mark.exe')
        self.mark = os.path.join(self.x.home, "mark.txt")
        self.prefix = os.path.join(self.data, "qrax", "wine")
        self.users_prefix = os.path.join(self.x.home, "users-prefix")
        self.env.update({"XDG_DATA_HOME": self.data, "WINEPREFIX": self.users_prefix,
                         "WINEDEBUG": "-all", "QRAX_MARK": windows_path(self.mark),
                         "QRAX_ECHO_ERRORS": "1"})

    def tearDown(self):
        try:
            wineserver = shutil.which("wineserver")
            if wineserver:
                subprocess.run([wineserver, "-k"], env=dict(self.x.env, WINEPREFIX=self.prefix),
                               capture_output=True)
        finally:
            super().tearDown()

    def run_marker(self, image=None):
        """Presses the launch button; returns the lines the program wrote."""
        if os.path.exists(self.mark):
            os.remove(self.mark)
        fresh = not os.path.exists(self.prefix)
        main, launcher = self.open_launcher(image)
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        if image:
            self.answer_run_question()
        self.assertTrue(wait_for(lambda: not self.launchers(), 5), "the launcher stayed open")
        if fresh:
            self.assertTrue(wait_for(lambda: self.x.windows(PREPARING), 20),
                            "no window while the prefix is made")
        # A new Wine prefix takes a while to make.
        self.assertTrue(wait_for(lambda: os.path.exists(self.mark) and os.path.getsize(self.mark),
                                 240), "the Windows program did not run: " + self.what_wine_said())
        self.assertEqual(self.x.windows(PREPARING), [])
        self.assertEqual(self.calls(), [], "the desktop's opener was asked")
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.assertTrue(self.app.running())
        with open(self.mark) as f:
            return f.read().splitlines()

    def what_wine_said(self):
        """For a failure: the boxes shown, the program's output and the disc
        server's log, which holds what its programs printed."""
        said = [f"error boxes {self.x.windows(ERROR_BOX)}", self.app.said()[-3000:]]
        for log in glob.glob(os.path.join(self.x.home, "qrax", "*", "log")):
            with open(log, errors="replace") as f:
                said.append(f"{log}:\n{f.read()[-3000:]}")
        return "\n".join(said)

    def assert_untouched(self):
        self.assertFalse(os.path.exists(os.path.join(self.x.home, ".wine")), "~/.wine was made")
        self.assertFalse(os.path.exists(self.users_prefix), "the user's WINEPREFIX was used")
        self.assertEqual(glob.glob(os.path.join(self.x.home, ".cache", "qrax", "*")), [],
                         "something was copied out of the disc")

    def test_from_a_folder_disc_drive_d_is_the_disc(self):
        self.assertEqual(self.run_marker(), ["D:\\Exes\\WIN\\MARK.EXE", "D:\\Exes\\WIN",
                                             "5", "", "the disc's top"])
        self.assert_untouched()

    def test_from_an_iso_drive_d_is_the_image_with_its_label(self):
        iso = os.path.join(self.x.home, "windows demo.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "QRAX WIN", "-o", iso,
                        self.disc.root], check=True, capture_output=True)
        self.assertEqual(self.run_marker(iso), ["D:\\Exes\\WIN\\MARK.EXE", "D:\\Exes\\WIN",
                                                "5", "QRAX WIN", "the disc's top"])
        self.assert_untouched()
        # The image is served until Wine's programs have ended, then no more.
        mounts = glob.glob(os.path.join(self.x.home, "qrax", "*", "disc"))
        self.assertEqual(len(mounts), 1, "not one mount folder under XDG_RUNTIME_DIR")
        self.assertTrue(wait_for(lambda: not os.path.ismount(mounts[0]), 60),
                        "the image stayed mounted after its programs ended")

    def test_without_wine_one_box_names_the_package(self):
        self.assertEqual(self.press_without_runners(),
                         ['"MARK.EXE" is a Windows program. It runs in Wine: install the '
                          'package wine.'])

if __name__ == "__main__":
    unittest.main()
