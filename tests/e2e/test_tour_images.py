# SPDX-License-Identifier: GPL-2.0-or-later
"""The tour of the sample disc, taken from disc images made of its fixture:
an ISO with Joliet and Rock Ridge names (xorriso) and a BIN/CUE of raw
MODE2/2352 sectors with an audio track. Started with the image as its one
argument from a folder that holds no disc, the program must show, play and
run everything exactly as from the folder; the disc program runs from its
copy in the cache, the image is never written."""

import glob
import hashlib
import importlib.util
import os
import subprocess
import unittest

import test_tour
import harness
from harness import SOURCE_DIR, App

_spec = importlib.util.spec_from_file_location(
    "makeimages", os.path.join(SOURCE_DIR, "tools", "makeimages", "makeimages.py"))
makeimages = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(makeimages)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class IsoTour(test_tour.TourTest):
    KIND = "iso"  # or "cue"
    HOME_WRITES = test_tour.LIBRARY_CACHES + (".cache/qrax",)

    def make_fixture(self):
        super().make_fixture()
        self.images = os.path.join(self.x.home, "images")
        os.mkdir(self.images)
        iso = os.path.join(self.images, "tour.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "QRAX TOUR", "-o", iso,
                        self.disc.root], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.image = iso
        if self.KIND == "cue":
            with open(os.path.join(self.images, "Tour Data.bin"), "wb") as f:
                makeimages.convert(iso, "MODE2/2352", f, pregap=150)
            with open(os.path.join(self.images, "tour-audio.bin"), "wb") as f:
                makeimages.audio(f, 2)
            os.remove(iso)
            self.image = os.path.join(self.images, "tour.cue")
            makeimages.write_text(self.image, [
                'FILE "TOUR DATA.BIN" BINARY', "  TRACK 01 MODE2/2352", "    INDEX 00 00:00:00",
                "    INDEX 01 00:02:00", 'FILE "tour-audio.bin" BINARY', "  TRACK 02 AUDIO",
                "    INDEX 01 00:00:00"], "\r\n")
        self.image_digests = {p: digest(p) for p in glob.glob(os.path.join(self.images, "*"))}

    def start(self, extra_env=None, image=None):
        self.app = App(self.x, self.disc, extra_env, image or self.image)
        return self.app

    def answer_run_question(self):
        harness.E2ETest.answer_run_question(self)

    def program_folder(self):
        copies = glob.glob(os.path.join(self.user_home, ".cache", "qrax", "*"))
        self.assertEqual(len(copies), 1, "not one copy of the image's programs")
        self.assertTrue(os.path.basename(copies[0]).startswith("QRAX_TOUR-"), copies)
        return os.path.realpath(copies[0])

    def closing(self):
        super().closing()
        self.assertEqual({p: digest(p) for p in glob.glob(os.path.join(self.images, "*"))},
                         self.image_digests, "an image changed")


class CueTour(IsoTour):
    KIND = "cue"


if __name__ == "__main__":
    unittest.main()
