"""At a fractional screen scale the window grows by the factor, both views
fill their places with no margin, and a click lands where things are drawn."""

import os
import time
import unittest

from harness import E2ETest, wait_for

SCALE = 1.5


def scaled(v):
    return int(round(v * SCALE))


class ScalingTest(E2ETest):

    def test_one_and_a_half(self):
        m = self.open_main_window({"QT_SCALE_FACTOR": str(SCALE)})
        self.assertLessEqual(abs(m["width"] - 639 * SCALE), 1)
        self.assertLessEqual(abs(m["height"] - 482 * SCALE), 1)
        ox, oy = m["x"], m["y"]
        time.sleep(1)
        shot = self.x.screenshot(os.path.join(self.x.home, "a.png"))

        # The views reach their corners: no black margin around the picture
        # (the sample disc draws nothing pure black there).
        def not_black(x, y):
            return max(self.x.pixel(shot, ox + x, oy + y)) > 8
        view = (scaled(121), 0, scaled(518), scaled(440))
        strip = (0, scaled(80), scaled(121), scaled(357))
        for name, (x, y, w, h) in (("view", view), ("strip", strip)):
            for cx, cy in ((x + 2, y + 2), (x + w - 8, y + 2), (x + 2, y + h - 8), (x + w - 8, y + h - 8)):
                self.assertTrue(not_black(cx, cy), f"{name} has a margin at {cx},{cy}")

        # A click on the "Demos" header (strip y 20..36) opens Demos: its
        # entries push the "Utilities" header (strip y 45..61) down.
        self.x.click(ox + scaled(40), oy + scaled(80 + 28))
        self.x.move(ox + scaled(60), oy + scaled(470))
        below = (ox, oy + scaled(80 + 46), scaled(121), scaled(14))
        self.assertTrue(wait_for(lambda: self.x.crop_differs(
            shot, self.x.screenshot(os.path.join(self.x.home, "b.png")), *below), 5, 0.2),
            "the click did not open Demos")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    unittest.main()
