# SPDX-License-Identifier: GPL-2.0-or-later
"""DOS programs in the real DOSBox under Xvfb: a launch button whose target
is a DOS program (a few dozen bytes written here, which create C:\\MARK.TXT)
runs it in DOSBox with the disc as drive D: (a folder, an ISO, a BIN/CUE, a
lone BIN), from its own folder, with C: a folder of the user's data that is
kept; the launcher closes and DOSBox ends with the program. Without DOSBox,
one box names the package."""

import glob
import os
import struct
import subprocess
import unittest

from harness import ERROR_BOX, wait_for
import test_launcher
from test_tour_images import makeimages


def dos_marker():
    """An MZ program: creates C:\\MARK.TXT holding "ran", then ends."""
    code = bytes([
        0x0E, 0x1F,              # push cs; pop ds
        0xB4, 0x3C, 0x31, 0xC9,  # mov ah, 3Ch (create); xor cx, cx
        0xBA, 0x22, 0x00,        # mov dx, name
        0xCD, 0x21, 0x72, 0x10,  # int 21h; jc end
        0x89, 0xC3, 0xB4, 0x40,  # mov bx, ax; mov ah, 40h (write)
        0xB9, 0x03, 0x00,        # mov cx, 3
        0xBA, 0x2E, 0x00,        # mov dx, text
        0xCD, 0x21,              # int 21h
        0xB4, 0x3E, 0xCD, 0x21,  # mov ah, 3Eh (close); int 21h
        0xB8, 0x00, 0x4C,        # end: mov ax, 4C00h (exit)
        0xCD, 0x21,              # int 21h
    ]) + b"C:\\MARK.TXT\0" + b"ran"
    size = 32 + len(code)
    # Two paragraphs of header, no relocations, the stack after the code.
    header = struct.pack("<2s13H", b"MZ", size % 512, (size + 511) // 512, 0, 2, 0x20, 0xFFFF,
                         4, 0x100, 0, 0, 0, 0x1C, 0)
    return header.ljust(32, b"\0") + code


class DosProgramTest(test_launcher.LauncherRig):

    def setUp(self):
        super().setUp()
        self.disc.write("Exes/DEMO/MARK.EXE", dos_marker())
        self.demo_list('"Run the DOS demo", DEMO\\MARK.EXE')

    def tearDown(self):
        # DOSBox ends with its program; one left over would hold the display.
        try:
            subprocess.run(["pkill", "-f", "dosbox .*" + self.x.home + "/"], capture_output=True)
        finally:
            super().tearDown()

    def drives(self):
        return glob.glob(os.path.join(self.x.home, ".local", "share", "qrax", "dos", "*"))

    def dosbox_running(self):
        return subprocess.run(["pgrep", "-f", "dosbox .*" + self.x.home + "/"],
                              capture_output=True).returncode == 0

    def image(self, kind):
        """The disc as an ISO, or as a BIN of raw sectors, alone or with its
        cue sheet."""
        images = os.path.join(self.x.home, "images")
        os.mkdir(images)
        iso = os.path.join(images, "dos demo.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "QRAX DOS", "-o", iso,
                        self.disc.root], check=True, capture_output=True)
        if kind == "iso":
            return iso
        with open(os.path.join(images, "dos demo.bin"), "wb") as f:
            makeimages.convert(iso, "MODE1/2352", f)
        os.remove(iso)
        if kind == "bin":
            return os.path.join(images, "dos demo.bin")
        cue = os.path.join(images, "dos demo.cue")
        makeimages.write_text(cue, ['FILE "dos demo.bin" BINARY', "  TRACK 01 MODE1/2352",
                                    "    INDEX 01 00:00:00"], "\r\n")
        return cue

    def run_marker(self, image=None, text="ran"):
        main, launcher = self.open_launcher(image)
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        self.assertTrue(wait_for(lambda: not self.launchers(), 5), "the launcher stayed open")
        marks = wait_for(lambda: glob.glob(os.path.join(self.x.home, ".local", "share", "qrax",
                                                        "dos", "*", "MARK.TXT")), 60)
        self.assertTrue(marks, "the DOS program did not run: " + self.app.said()[-2000:])
        # The file exists once DOSBox has made it, its text once DOSBox has
        # written and closed it: read when DOSBox has ended.
        self.assertTrue(wait_for(lambda: not self.dosbox_running(), 30), "DOSBox did not end")
        with open(marks[0]) as f:
            self.assertEqual(f.read(), text)
        self.assertEqual(self.calls(), [], "the desktop's opener was asked")
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.assertTrue(self.app.running())
        return marks[0]

    def test_from_a_folder_disc_with_drive_c_kept(self):
        mark = self.run_marker()
        # Drive C: stays for the next run of the same disc.
        self.app.stop()
        os.remove(mark)
        self.assertEqual(self.run_marker(), mark)
        self.assertEqual(len(self.drives()), 1)

    def test_from_an_iso(self):
        self.run_marker(self.image("iso"))
        # DOSBox reads the image itself: nothing was copied out of it.
        self.assertEqual(glob.glob(os.path.join(self.x.home, ".cache", "qrax", "*", "Exes")), [])

    def test_from_a_bin_cue(self):
        self.run_marker(self.image("cue"))

    def test_from_a_lone_bin(self):
        # DOSBox finds the raw sectors' layout itself, as the front-end does.
        self.run_marker(self.image("bin"))

    def test_a_batch_file_on_the_disc_cannot_mount_a_folder_of_this_machine(self):
        outside = os.path.join(self.x.home, "outside")
        os.mkdir(outside)
        self.disc.write("Exes/DEMO/ESCAPE.BAT",
                        "@echo off\r\nmount e %s\r\necho escaped> e:\\ESCAPED.TXT\r\n"
                        "echo ran> c:\\MARK.TXT\r\n" % outside)
        self.demo_list('"Escape", DEMO\\ESCAPE.BAT')
        self.run_marker(text="ran\n")
        self.assertEqual(os.listdir(outside), [])

    def test_without_dosbox_one_box_names_the_package(self):
        self.assertEqual(self.press_without_runners(),
                         ['"MARK.EXE" is a DOS program. It runs in DOSBox: install the package '
                          'dosbox.'])
        self.assertEqual(self.drives(), [])

if __name__ == "__main__":
    unittest.main()
