# SPDX-License-Identifier: GPL-2.0-or-later
"""Windows programs in the real Wine under Xvfb: a launch button whose
target is a Windows program (winmarker.c, cross-compiled at build time)
runs it through Wine from its own folder, on a folder disc and, from its
copy, on an ISO. The program writes the folder it started in. Without Wine,
one box names the package."""

import glob
import os
import shutil
import subprocess
import unittest

from harness import ERROR_BOX, wait_for
import test_launcher

MARKER = os.environ.get("QRAX_WINDOWS_MARKER", "")


def windows_path(path):
    """The path as Wine shows it through its Z: drive."""
    return "Z:" + path.replace("/", "\\")


class WindowsProgramTest(test_launcher.LauncherRig):

    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(MARKER), "the Windows marker program was not built "
                        "(x86_64-w64-mingw32-gcc, package gcc-mingw-w64-x86-64)")
        with open(MARKER, "rb") as f:
            self.disc.write("Exes/WIN/MARK.EXE", f.read())
        self.demo_list('"Run the Windows demo", win\\mark.exe')
        self.mark = os.path.join(self.x.home, "mark.txt")
        # A prefix of the test's own; no installer of Mono or Gecko offered
        # while it is made.
        self.env.update({"WINEPREFIX": os.path.join(self.x.home, "wine"), "WINEDEBUG": "-all",
                         "WINEDLLOVERRIDES": "mscoree,mshtml=",
                         "QRAX_MARK": windows_path(self.mark)})

    def tearDown(self):
        try:
            wineserver = shutil.which("wineserver")
            if wineserver:
                subprocess.run([wineserver, "-k"], env=dict(self.x.env, **self.env),
                               capture_output=True)
        finally:
            super().tearDown()

    def run_marker(self, image=None):
        """Presses the launch button; returns the folder the program wrote."""
        if os.path.exists(self.mark):
            os.remove(self.mark)
        main, launcher = self.open_launcher(image)
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        if image:
            self.answer_run_question()
        self.assertTrue(wait_for(lambda: not self.launchers(), 5), "the launcher stayed open")
        # A new Wine prefix takes a while to make.
        self.assertTrue(wait_for(lambda: os.path.exists(self.mark) and os.path.getsize(self.mark),
                                 240), "the Windows program did not run")
        self.assertEqual(self.calls(), [], "the desktop's opener was asked")
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.assertTrue(self.app.running())
        with open(self.mark) as f:
            return f.read().strip()

    def test_from_a_folder_disc_and_from_an_iso(self):
        folder = os.path.realpath(self.disc.path("Exes/WIN"))
        self.assertEqual(self.run_marker(), windows_path(folder))
        self.app.stop()

        iso = os.path.join(self.x.home, "windows demo.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "QRAX WIN", "-o", iso,
                        self.disc.root], check=True, capture_output=True)
        copied = self.run_marker(iso)
        copies = glob.glob(os.path.join(self.x.home, ".cache", "qrax", "*", "Exes", "WIN"))
        self.assertEqual(len(copies), 1, "not one copy of the program's folder")
        self.assertEqual(copied, windows_path(os.path.realpath(copies[0])))

    def test_without_wine_one_box_names_the_package(self):
        self.assertEqual(self.press_without_runners(),
                         ['"MARK.EXE" is a Windows program. It runs in Wine: install the '
                          'package wine.'])

if __name__ == "__main__":
    unittest.main()
