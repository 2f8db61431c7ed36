# SPDX-License-Identifier: GPL-2.0-or-later
"""Start-up under a real X server: splash, hand-over, closing, load errors."""

import time
import unittest

from harness import E2ETest, SPLASH, MAIN, ERROR_BOX, splash_picture_shown, wait_for


class StartupTest(E2ETest):

    def handed_over(self):
        return not self.x.windows(SPLASH) and self.x.windows(MAIN)

    def splash_picture_shown(self, png, g):
        return splash_picture_shown(self.x, png, g)

    def test_splash_then_main_window_after_five_seconds(self):
        app = self.start()
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash, "no splash window")
        started = time.monotonic()
        g = self.x.geometry(splash)
        self.assertEqual((g["width"], g["height"]), (639, 482))
        # The main window exists but is out of sight until the hand-over:
        # wholly covered by the splash, which stays on top.
        # (It is made once the disc has loaded, a moment after the splash.)
        mains = wait_for(lambda: self.x.all_windows(MAIN), 5)
        self.assertTrue(mains)
        for w in mains:
            under = self.x.geometry(w)
            if under["mapped"]:
                self.assertEqual((under["x"], under["y"]), (g["x"], g["y"]))
        shot = self.x.home + "/before.png"
        self.assertTrue(wait_for(lambda: self.splash_picture_shown(self.x.screenshot(shot), g), 3))
        self.assertTrue(wait_for(self.handed_over, 12), "no hand-over")
        elapsed = time.monotonic() - started
        self.assertGreater(elapsed, 4.0)
        self.assertLess(elapsed, 8.0)
        # Where the main window stands once the window manager has framed it.
        self.assertTrue(wait_for(self.x.handed_over, 12), "the splash stayed managed")
        main = self.x.windows(MAIN)[0]
        m = self.x.geometry(main)
        self.assertEqual((m["width"], m["height"]), (639, 482))
        # The main window stands where the splash stood.
        self.assertLessEqual(abs(m["x"] - g["x"]), 8)
        self.assertLessEqual(abs(m["y"] - g["y"]), 8)
        self.assertTrue(app.running())

    def test_click_on_splash_hands_over_at_once(self):
        app = self.start()
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash)
        g = self.x.geometry(splash)
        self.assertTrue(wait_for(lambda: self.x.splash_drawn(g), 5), "no splash picture")
        self.x.click(g["x"] + 320, g["y"] + 240)
        self.assertTrue(wait_for(self.handed_over, 2), "click did not hand over")
        # The timer does not fire afterwards: the main window stays put
        # where the window manager put it.
        self.assertTrue(wait_for(self.x.handed_over, 12), "the splash stayed managed")
        main = self.x.windows(MAIN)[0]
        before = self.x.geometry(main)
        time.sleep(5.5)
        self.assertEqual(self.x.geometry(main), before)
        self.assertTrue(app.running())

    def test_closing_the_splash_ends_the_program(self):
        app = self.start()
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash)
        self.x.close_window(splash)
        self.assertTrue(wait_for(lambda: not app.running(), 5), "still running")
        self.assertEqual(app.proc.returncode, 0)

    def test_closing_the_main_window_ends_the_program(self):
        app = self.start()
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash)
        g = self.x.geometry(splash)
        self.assertTrue(wait_for(lambda: self.x.splash_drawn(g), 5), "no splash picture")
        self.x.click(g["x"] + 320, g["y"] + 240)
        self.assertTrue(wait_for(self.handed_over, 2))
        self.x.close_window(self.x.windows(MAIN)[0])
        self.assertTrue(wait_for(lambda: not app.running(), 5), "still running")

    def test_missing_disc_control_file_shows_one_error_and_hands_over(self):
        self.disc.remove("Engine/Control/Ctr.txt")
        app = self.start()
        box = app.wait_window(ERROR_BOX)
        self.assertIsNotNone(box, "no error box")
        # Time for a second box to come beside the first, if one did.
        time.sleep(0.5)
        self.assertEqual(len(self.x.windows(ERROR_BOX)), 1)
        self.x.key(box, "Return")
        self.assertTrue(wait_for(lambda: not self.x.windows(ERROR_BOX), 3))
        self.assertTrue(wait_for(self.handed_over, 12), "no hand-over after the error")
        self.assertFalse(self.x.windows(ERROR_BOX), "a second error box")


if __name__ == "__main__":
    unittest.main()
