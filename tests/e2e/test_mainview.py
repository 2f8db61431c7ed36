# SPDX-License-Identifier: GPL-2.0-or-later
"""The main view under a real X server: it animates after the hand-over and
the pointer steers the drift of the feature sprites."""

import subprocess
import time
import unittest

from harness import E2ETest, MAIN, SPLASH, wait_for

VIEW_X, VIEW_W, VIEW_H = 121, 518, 440


def view_pixels(png, g):
    """The main view's pixels of a screenshot as rows of (r, g, b)."""
    raw = subprocess.run(["convert", png, "-crop", f"{VIEW_W}x{VIEW_H}+{g['x'] + VIEW_X}+{g['y']}",
                          "+repage", "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return [[tuple(raw[(y * VIEW_W + x) * 3:(y * VIEW_W + x) * 3 + 3]) for x in range(VIEW_W)]
            for y in range(VIEW_H)]


def is_sprite(p):
    """Sprite pixels stand out from the dark blue grid behind them."""
    r, g, b = p
    return max(r, g, b) > 175 or r > b + 20 or g > b + 20


def profile(view):
    """Number of sprite pixels in each column, below the control bar."""
    counts = [0] * VIEW_W
    for y in range(45, VIEW_H, 2):
        row = view[y]
        for x in range(VIEW_W):
            if is_sprite(row[x]):
                counts[x] += 1
    return counts


def drift(a, b, reach=90):
    """The horizontal shift that best lays the sprites of view a onto those
    of view b (negative: they moved left)."""
    pa, pb = profile(a), profile(b)
    best, best_cost = 0, None
    for d in range(-reach, reach + 1):
        cost = 0
        for x in range(reach, VIEW_W - reach):
            cost += abs(pb[x] - pa[x - d])
        if best_cost is None or cost < best_cost:
            best, best_cost = d, cost
    return best


class MainViewTest(E2ETest):

    def measure_drift(self, g):
        """The sprites' shift over 0.2 s."""
        a = view_pixels(self.x.screenshot(self.x.home + "/s1.png"), g)
        time.sleep(0.2)
        b = view_pixels(self.x.screenshot(self.x.home + "/s2.png"), g)
        return drift(a, b)

    def steer(self, g, view_x, sign):
        """Rests the pointer at view_x, low in the view where no sprite is,
        and waits until the frame loop has seen it there: the row drifts
        that way (sign) once."""
        self.x.move(g["x"] + VIEW_X + view_x, g["y"] + 425)
        self.assertTrue(wait_for(lambda: self.measure_drift(g) * sign > 3, 10, 0),
                        f"the row never drifted with the pointer at {view_x}")

    def test_view_animates_and_pointer_steers(self):
        g = self.open_main_window()
        app = self.app
        self.assertEqual((g["width"], g["height"]), (639, 482))

        # It animates: two moments differ inside the view.
        self.steer(g, 244, -1)
        first = self.x.screenshot(self.x.home + "/a.png")
        time.sleep(0.2)
        second = self.x.screenshot(self.x.home + "/b.png")
        self.assertTrue(self.x.crop_differs(first, second, g["x"] + VIEW_X, g["y"], VIEW_W, VIEW_H),
                        "the main view stands still")
        # The left bar is not part of the animation.
        self.assertFalse(self.x.crop_differs(first, second, g["x"], g["y"] + 100, 100, 200))

        # One pixel per frame left of the middle, one right of it. A wrap of
        # the row between two screenshots spoils one measure, so two of
        # three have to agree.
        for view_x, sign in ((244, -1), (274, 1), (244, -1)):
            self.steer(g, view_x, sign)
            measures = [self.measure_drift(g) for _ in range(3)]
            agreeing = [d for d in measures if d * sign > 3]
            self.assertGreaterEqual(len(agreeing), 2, f"pointer at {view_x}: drift measures {measures}")
        self.assertTrue(app.running())


if __name__ == "__main__":
    unittest.main()
