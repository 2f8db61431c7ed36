# SPDX-License-Identifier: GPL-2.0-or-later
"""Targets the desktop cannot open: a stand-in xdg-open first on PATH
records its call, waits until the test lets it go and exits with the status
the test chose. Exit status 3 (no handler) gives one error box, and only
once the opener has ended; meanwhile the program goes on."""

import os
import time
import unittest

from harness import E2ETest, ERROR_BOX, MAIN, install_recorder, log_lines, wait_for
from test_banners import banner_file, SLOTS, SLOT_SIZE

SETTINGS = "Halvorn Disc Settings"
CONFIG_LABEL = (85, 469)

OPENER = """#!/bin/sh
{ printf '%s\\n' "$#"; for a in "$@"; do printf '%s\\n' "$a"; done; } >> "$QRAX_XDG_LOG"
while [ ! -e "$QRAX_XDG_RELEASE" ] && [ -d "$(dirname "$QRAX_XDG_RELEASE")" ]; do sleep 0.05; done
exit "$QRAX_XDG_EXIT"
"""


class UnopenableTargetTest(E2ETest):

    def setUp(self):
        super().setUp()
        self.env, self.log = install_recorder(self.x.home, OPENER)
        self.release = os.path.join(self.x.home, "release")
        self.env["QRAX_XDG_RELEASE"] = self.release
        # A document of a kind nothing here opens, and a web address.
        self.disc.write("Exes/DEMO/MANUAL.WRI", b"1\xbe\x00\x00 a Windows Write document")
        self.disc.write("Database/Control/gban1.txt", banner_file(
            ("Database\\Banners\\subscribe.gif", "demo\\manual.wri")))
        self.disc.write("Database/Control/gban2.txt", banner_file(
            ("Database\\Banners\\qdemo.gif", "http://nowhere.example/")))

    def tearDown(self):
        # A test that failed before it let the opener go must not leave it
        # waiting for ever.
        try:
            open(self.release, "w").close()
        finally:
            super().tearDown()

    def calls(self):
        return log_lines(self.log)

    def click_slot(self, main, k):
        w, h = SLOT_SIZE
        self.x.click(main["x"] + SLOTS[k][0] + w // 2, main["y"] + SLOTS[k][1] + h // 2)

    def one_box(self):
        """Waits for the error box, checks it stays alone, dismisses it."""
        box = wait_for(lambda: self.x.windows(ERROR_BOX), 5)
        self.assertTrue(box, "no error box")
        time.sleep(0.5)
        self.assertEqual(len(self.x.windows(ERROR_BOX)), 1)
        self.x.key(box[0], "Return")
        self.assertTrue(wait_for(lambda: not self.x.windows(ERROR_BOX), 3))

    def test_no_handler_gives_one_box_once_the_opener_has_ended(self):
        main = self.open_main_window(dict(self.env, QRAX_XDG_EXIT="3"))
        self.click_slot(main, 0)
        self.assertTrue(wait_for(self.calls, 5), "xdg-open not called")
        self.assertEqual(self.calls(), ["1", "file://" + self.disc.path("Exes/DEMO/MANUAL.WRI")])

        # The opener has not ended: no box, and the program answers clicks.
        self.x.click(main["x"] + CONFIG_LABEL[0], main["y"] + CONFIG_LABEL[1])
        settings = wait_for(lambda: self.x.windows(SETTINGS), 5)
        self.assertTrue(settings, "the program does not answer while the opener runs")
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.x.close_window(settings[0])
        self.assertTrue(wait_for(lambda: not self.x.windows(SETTINGS), 3))

        open(self.release, "w").close()
        self.one_box()
        # A web address nothing opens: a box as well.
        self.click_slot(main, 1)
        self.one_box()
        self.assertEqual(self.calls()[2:], ["1", "http://nowhere.example/"])
        self.assertTrue(self.app.running())

    def test_opened_target_gives_no_box(self):
        open(self.release, "w").close()
        main = self.open_main_window(dict(self.env, QRAX_XDG_EXIT="0"))
        self.click_slot(main, 0)
        self.assertTrue(wait_for(self.calls, 5), "xdg-open not called")
        wait_for(lambda: self.x.windows(ERROR_BOX), 2)
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        self.assertTrue(self.x.windows(MAIN))


if __name__ == "__main__":
    unittest.main()
