# SPDX-License-Identifier: GPL-2.0-or-later
"""Banners and the magazine link under a real X server: clicks reach a
recording xdg-open first on PATH, or start a program from the disc."""

import os
import stat
import time
import unittest

from harness import E2ETest, SPLASH, MAIN, install_recorder, recorded_calls, wait_for

MAGAZINE_URL = os.environ.get("QRAX_MAGAZINE_URL", "http://www.magazine.example/")

# Client positions of the banner slots and of the magazine link area.
SLOTS = [(177, 445), (314, 445), (451, 445)]
SLOT_SIZE = (130, 30)
LINK_AREA = (0, 23, 121, 57)

MARKER = """#!/bin/sh
printf '%s|%s' "$#" "$PWD" > marker-ran
"""


def banner_file(*entries):
    """A banner file of (picture, target) entries, numbered from 1."""
    lines = ["Banners of the test disc."]
    for n, (picture, target) in enumerate(entries, 1):
        lines += ["*%d" % n, picture, target]
    return "\r\n".join(lines) + "\r\n"


class BannerTest(E2ETest):

    def setUp(self):
        super().setUp()
        self.env, self.log = install_recorder(self.x.home)

    def calls(self):
        """The recorded xdg-open calls, each a list of its arguments."""
        return recorded_calls(self.log)

    def click_client(self, main, x, y):
        self.x.click(main["x"] + x, main["y"] + y)

    def test_each_slot_and_the_link_open_their_address(self):
        # Two entries always show entry 1; a single entry shows itself.
        self.disc.write("Database/Control/gban1.txt", banner_file(
            ("Database\\Banners\\subscribe.gif", "http://one.example/first"),
            ("Database\\Banners\\forum.gif", "http://one.example/never")))
        self.disc.write("Database/Control/gban2.txt", banner_file(
            ("Database\\Banners\\qdemo.gif", "ftp://two.example/pub/")))
        self.disc.write("Database/Control/gban3.txt", banner_file(
            ("Database\\Banners\\missing.gif", "http://three.example/a?b=1&c=$(x);d")))
        main = self.open_main_window(self.env)

        # The two slots with a GIF show it; the slot whose GIF is missing
        # shows the bar behind it and is clickable all the same.
        shot = self.x.screenshot(os.path.join(self.x.home, "banners.png"))
        w, h = SLOT_SIZE
        background = self.x.mean(shot, main["x"] + 600, main["y"] + 445, 30, 30)
        for x, y in SLOTS[:2]:
            self.assertNotEqual(self.x.mean(shot, main["x"] + x, main["y"] + y, w, h), background)

        expected = []
        for (x, y), target in zip(SLOTS, ["http://one.example/first", "ftp://two.example/pub/",
                                          "http://three.example/a?b=1&c=$(x);d"]):
            self.click_client(main, x + w // 2, y + h // 2)
            expected.append([target])
            self.assertTrue(wait_for(lambda: len(self.calls()) == len(expected), 5),
                            "no xdg-open call for %s" % target)
            self.assertEqual(self.calls(), expected)

        # The magazine link: the top of the left bar down to the tab strip.
        lx, ly, lw, lh = LINK_AREA
        self.click_client(main, lx + lw // 2, ly + lh - 1)
        expected.append([MAGAZINE_URL])
        self.assertTrue(wait_for(lambda: len(self.calls()) == len(expected), 5), "no magazine link")
        self.assertEqual(self.calls(), expected)
        # The first row of the tab strip belongs to the strip.
        self.click_client(main, lx + lw // 2, ly + lh)
        wait_for(lambda: len(self.calls()) > len(expected), 1.5)
        self.assertEqual(self.calls(), expected)

    def test_program_and_document_under_exes(self):
        self.disc.write("Exes/MARKER", MARKER)
        os.chmod(self.disc.path("Exes/MARKER"), stat.S_IRWXU)
        self.disc.write("Database/Control/gban1.txt", banner_file(
            ("Database\\Banners\\subscribe.gif", "marker")))
        self.disc.write("Database/Control/gban2.txt", banner_file(
            ("Database\\Banners\\readme.gif", "readme.txt")))
        self.disc.write("Database/Control/gban3.txt", banner_file(
            ("Database\\Banners\\letters.gif", "http://three.example/")))
        main = self.open_main_window(self.env)
        w, h = SLOT_SIZE

        # The program runs in the disc's folder with no arguments, and
        # nothing goes to xdg-open.
        self.click_client(main, SLOTS[0][0] + w // 2, SLOTS[0][1] + h // 2)
        ran = self.disc.path("marker-ran")
        self.assertTrue(wait_for(lambda: os.path.exists(ran) and os.path.getsize(ran) > 0, 5),
                        "the program did not run")
        with open(ran) as f:
            self.assertEqual(f.read(), "0|" + os.path.realpath(self.disc.root))
        self.assertEqual(self.calls(), [])

        # A document under Exes/ goes to the desktop's handler as a file URL.
        self.click_client(main, SLOTS[1][0] + w // 2, SLOTS[1][1] + h // 2)
        self.assertTrue(wait_for(lambda: self.calls(), 5), "the document was not opened")
        self.assertEqual(self.calls(), [["file://" + self.disc.path("Exes/readme.txt")]])


if __name__ == "__main__":
    unittest.main()
