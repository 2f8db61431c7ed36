# SPDX-License-Identifier: GPL-2.0-or-later
"""The whole program at the screen scales 1, 1.5, 2 and 3: the window grows by
the factor, both views fill their places with no margin, the banners and
the page's text box keep their designed places, a click lands on the design
pixel under the pointer, the launcher lies on the device pixels of the
feature picture, the settings dialog's picture is drawn at the screen's
resolution rather than enlarged, and the splash picture at whole scales is
the picture at 1 enlarged."""

import math
import os
import time
import unittest

from harness import MAIN, SPLASH, E2ETest, XSession, read_ppm, wait_for

SETTINGS = "Halvorn Disc Settings"
CONFIG_LABEL = (85, 469)
TEXT_BOX = (121, 359, 519, 81)
TEXT_GREY = (74, 74, 74)
BANNERS = [(177, 445), (314, 445), (451, 445)]


def read_ppm_rgb(path):
    """A screenshot as a function from root coordinates to its RGB colour."""
    w, _, px = read_ppm(path)
    return lambda x, y: tuple(px[(y * w + x) * 3:(y * w + x) * 3 + 3])


def device(v, scale):
    """The first device pixel of design pixel v (as the views map them)."""
    return math.ceil(v * scale - 0.5 - 1e-6)


class ScalingTest(E2ETest):

    def setUp(self):
        super().setUp()
        self.x.close()
        self.x = None

    def tearDown(self):
        if self.x is None:
            self.x = XSession()
        super().tearDown()

    def new_session(self, *size):
        """A fresh X session (of a screen size), the last one's program
        ended."""
        self.stop_app()
        if self.x:
            self.x.close()
        self.x = XSession(*size)

    def session(self, scale):
        """A fresh X session big enough for the window at the scale."""
        self.new_session(*((2400, 1800) if scale > 2 else (1600, 1200) if scale > 1 else ()))

    def test_scales(self):
        for scale in (1, 1.5, 2, 3):
            with self.subTest(scale=scale):
                self.session(scale)
                self.one_scale(scale)

    def test_splash_enlarged(self):
        """The splash picture at 2 and 3 is the picture at 1 with every pixel
        repeated, as the X server shows it."""
        at_one = None
        for scale in (1, 2, 3):
            with self.subTest(scale=scale):
                self.session(scale)
                splash = self.start(options=("--scale", str(scale))).wait_window(SPLASH)
                self.assertIsNotNone(splash, "no splash window")
                g = self.x.geometry(splash)

                # The picture stands at -2,1 in the window: its design pixels
                # 2..601 x 0..459 are inside it, each a square of device
                # pixels. Taken once two of them are drawn (the splash hands
                # over by itself after five seconds).
                def picture(left=g["x"], top=g["y"], scale=scale):
                    rgb = read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "s.png")))
                    return lambda x, y, dx=0, dy=0: rgb(left + scale * x + dx,
                                                        top + scale * (y + 1) + dy)

                unpainted = ((0, 0, 0), (94, 94, 94))
                shown = wait_for(lambda: (lambda p: p if p(300, 200) not in unpainted and
                                          p(601, 459) not in unpainted else None)(picture()), 3)
                self.assertIsNotNone(shown, "the splash picture is not drawn")
                if scale == 1:
                    at_one = shown
                    continue
                wrong = [(x, y) for y in range(0, 460, 3) for x in range(2, 602, 3)
                         for dx in range(scale) for dy in range(scale)
                         if shown(x, y, dx, dy) != at_one(x, y)]
                self.assertEqual(wrong[:5], [], f"{len(wrong)} device pixels differ")

    def test_default_scale_fits_the_screen(self):
        """With no choice made the windows open at the largest whole factor
        at which the main window fits within 80 % of the screen; --scale and
        QT_SCALE_FACTOR win."""
        cases = [((1920, 1080), {}, (), 1),
                 ((2560, 1440), {}, (), 2),
                 ((3840, 2160), {}, (), 3),
                 ((2560, 1440), {}, ("--scale", "1"), 1),
                 ((1920, 1080), {}, ("--scale=3",), 3),
                 ((2560, 1440), {"QT_SCALE_FACTOR": "1"}, (), 1)]
        for (width, height), env, options, factor in cases:
            with self.subTest(screen=(width, height), env=env, options=options):
                self.new_session(width, height)
                splash = self.start(env, options=options).wait_window(SPLASH)
                self.assertIsNotNone(splash, "no splash window")
                g = self.x.geometry(splash)
                self.assertEqual((g["width"], g["height"]), (639 * factor, 482 * factor))

    def test_full_screen(self):
        """--fullscreen on a 1080p screen: the window covers it in black, the
        design area in its middle at the factor 2 (a window gets 1 there),
        everything placed and clicked as in a window. F11 goes back to a
        window at the splash's place, still at 2, and again to full
        screen."""
        self.x = XSession(1920, 1080)
        self.one_scale(2, full_screen=True)
        main = self.x.windows(MAIN)[0]
        window = self.leave_full_screen(main)
        self.assertEqual((window["width"], window["height"]), (1278, 964))
        # Where the splash stood, centred on the screen.
        self.assertLessEqual(abs(window["x"] - (1920 - 1278) // 2), 1)
        shot = read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "w.png")))
        self.assertGreater(max(shot(window["x"] + 2 * 121 + 4, window["y"] + 4)), 8)
        self.x.key(main, "F11")
        full = wait_for(lambda: self.settled(main) if self.x.geometry(main)["width"] == 1920
                        else None, 10)
        self.assertIsNotNone(full, "F11 did not go back to full screen")
        self.assertEqual((full["x"], full["y"], full["height"]), (0, 0, 1080))

    def test_full_screen_from_a_window(self):
        """F11 in a window at 1 on a 1080p screen: full screen at the largest
        factor that fits, 2, everything placed and clicked as in a window at
        2; F11 again: the window at 1 where it stood."""
        self.x = XSession(1920, 1080)
        self.one_scale(2, full_screen=True, by_key=True)
        main = self.x.windows(MAIN)[0]
        window = self.leave_full_screen(main)
        self.assertEqual((window["width"], window["height"]), (639, 482))
        self.assertLessEqual(abs(window["x"] - (1920 - 639) // 2), 1)
        # The window at 1 takes clicks where it draws: "Config" opens the
        # settings.
        self.x.click(window["x"] + CONFIG_LABEL[0], window["y"] + CONFIG_LABEL[1])
        self.assertTrue(wait_for(lambda: self.x.windows(SETTINGS), 5), "no settings dialog at 1")
        self.assertTrue(self.app.running())

    def one_scale(self, scale, full_screen=False, by_key=False):
        s = lambda v: int(round(v * scale))
        # 3 through the program's own option, the others through Qt's; full
        # screen through the program's default, or F11 in a window at 1.
        if by_key:
            self.open_main_window(options=("--scale", "1"))
            main = self.x.windows(MAIN)[0]
            self.x.key(main, "F11")
            self.assertTrue(wait_for(lambda: self.x.geometry(main)["width"] == self.x.width, 10),
                            "F11 did not go full screen")
        elif full_screen:
            m = self.open_main_window(options=("--fullscreen",))
        elif scale == 3:
            m = self.open_main_window(options=("--scale", "3"))
        else:
            m = self.open_main_window({"QT_SCALE_FACTOR": str(scale)})
        if full_screen:
            m = wait_for(lambda: self.settled(self.x.windows(MAIN)[0]), 5)
            self.assertEqual((m["x"], m["y"], m["width"], m["height"]),
                             (0, 0, self.x.width, self.x.height))
            # The design area in the middle (on whole design pixels), on black.
            m = {"x": scale * ((self.x.width // scale - 639) // 2),
                 "y": scale * ((self.x.height // scale - 482) // 2),
                 "width": 639 * scale, "height": 482 * scale}
            self.x.move(5, 5)
            margins = ((5, 5), (m["x"] - 2, m["y"] + 100), (m["x"] + m["width"] + 1, m["y"] + 100),
                       (m["x"] + 100, m["y"] - 2), (m["x"] + 100, m["y"] + m["height"] + 1))

            def drawn_on_black():
                rgb = read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "k.png")))
                return rgb if all(rgb(x, y) == (0, 0, 0) for x, y in margins) else None
            black = wait_for(drawn_on_black, 5) or read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "k.png")))
            for x, y in margins:
                self.assertEqual(black(x, y), (0, 0, 0), f"not black at {x},{y}")
        self.assertLessEqual(abs(m["width"] - 639 * scale), 1)
        self.assertLessEqual(abs(m["height"] - 482 * scale), 1)
        ox, oy = m["x"], m["y"]
        self.x.move(ox + s(60), oy + s(470))
        shot = os.path.join(self.x.home, "a.png")

        # The views reach their corners: no black margin around the picture
        # (the sample disc draws nothing pure black there).
        view = (s(121), 0, s(518), s(440))
        strip = (0, s(80), s(121), s(357))
        corners = [(name, cx, cy) for name, (x, y, w, h) in (("view", view), ("strip", strip))
                   for cx, cy in ((x + 2, y + 2), (x + w - 8, y + 2), (x + 2, y + h - 8), (x + w - 8, y + h - 8))]

        def views_drawn():
            # The views to their corners, and a banner in each slot.
            rgb = read_ppm_rgb(self.x.screenshot(shot))
            return rgb if (all(max(rgb(ox + cx, oy + cy)) > 8 for _, cx, cy in corners) and
                           all(rgb(ox + s(bx) + 1, oy + s(by + 15)) != (18, 18, 26) for bx, by in BANNERS)) else None
        rgb = wait_for(views_drawn, 5) or read_ppm_rgb(self.x.screenshot(shot))

        def not_black(x, y):
            return max(rgb(ox + x, oy + y)) > 8
        for name, cx, cy in corners:
            self.assertTrue(not_black(cx, cy), f"{name} has a margin at {cx},{cy}")

        # Each banner fills its 130x30 slot, inside the bottom bar's recess:
        # the recess's light rim lies three design pixels left of the slot
        # and is not covered.
        # (At a fractional factor the bar starts between two device pixels
        # and its one-pixel rim blends into its neighbours.)
        for bx, by in BANNERS:
            if scale == int(scale):
                rim = rgb(ox + s(bx - 3), oy + s(by + 15))
                self.assertEqual(rim, (110, 112, 140), f"banner at {bx} covers its rim")
            else:
                blues = [rgb(ox + s(bx - 3) + d, oy + s(by + 15))[2] for d in (-1, 0, 1)]
                self.assertGreaterEqual(max(blues), 100, f"banner at {bx} covers its rim")
            inner = rgb(ox + s(bx) + 1, oy + s(by + 15))
            self.assertNotEqual(inner, (18, 18, 26), f"banner at {bx} leaves its recess bare")

        # The settings dialog's picture (101x187 at 4,4) shows detail finer
        # than a design pixel when the screen has it.
        self.x.click(ox + s(CONFIG_LABEL[0]), oy + s(CONFIG_LABEL[1]))
        dialog = wait_for(lambda: self.x.windows(SETTINGS), 5)
        self.assertTrue(dialog, "no settings dialog")
        self.assertTrue(wait_for(lambda: self.x.framed(dialog[0]), 5), "the window manager left the settings")
        g = self.x.geometry(dialog[0])
        # Time for the dialog to draw its picture: until then the window shows
        # what lay under it, which no look tells from a picture.
        time.sleep(0.5)
        picture = read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "d.png")))
        if scale == 2:
            # An enlarged copy repeats or blends each design pixel, so the two
            # device pixels of one design pixel differ by at most half of the
            # picture's contrast; a picture drawn at the screen's resolution
            # has edges (its lettering) between them.
            x0, y0 = g["x"] + s(4), g["y"] + s(4)
            sharpest = max(max(abs(a - b) for a, b in zip(picture(x0 + 2 * bx, y0 + y),
                                                           picture(x0 + 2 * bx + 1, y0 + y)))
                           for y in range(s(187)) for bx in range(101))
            self.assertGreater(sharpest, 160, "the settings picture is an enlarged copy")
        self.x.close_window(dialog[0])
        self.assertTrue(wait_for(lambda: not self.x.windows(SETTINGS), 5), "the dialog stayed open")

        # A click on the "Demos" header (strip y 20..36) opens Demos: its
        # entries push the "Utilities" header (strip y 45..61) down.
        self.x.click(ox + s(40), oy + s(80 + 28))
        self.x.move(ox + s(60), oy + s(470))
        below = (ox, oy + s(80 + 46), s(121), s(14))
        self.assertTrue(wait_for(lambda: self.x.crop_differs(
            shot, self.x.screenshot(os.path.join(self.x.home, "b.png")), *below), 5, 0.2),
            "the click did not open Demos")

        # A click on the first entry's line (strip y 39..50) opens its page
        # and, over its picture, the demo's launcher, on the device pixels
        # that show the picture (whole factors exactly; a fractional factor
        # starts the view itself between two device pixels).
        self.x.click(ox + s(40), oy + s(80 + 44))
        self.x.move(ox + s(60), oy + s(470))
        found = wait_for(self.launchers, 10)
        self.assertTrue(found, "no launcher window")
        launcher = wait_for(lambda: self.settled(found[0]), 5)
        self.assertIsNotNone(launcher, "the launcher did not settle")
        slack = 0 if scale == int(scale) else 1
        view_x, view_y = ox + round(121 * scale), oy
        page_x = None
        for x in range(30, 34):  # the page comes to rest at x 30..33
            if abs(view_x + device(x + 8, scale) - launcher["x"]) <= slack:
                page_x = x
        self.assertIsNotNone(page_x, f"the launcher is not over the picture: {launcher}")
        left, top = device(page_x + 8, scale), device(55 + 7, scale)
        self.assertLessEqual(abs(view_y + top - launcher["y"]), slack)
        # The first Demos entry's picture gives the launcher its size.
        picture = read_ppm(self.disc.path("Database/Images/feat0.bmp"))[:2]
        self.assertLessEqual(abs(device(page_x + 8 + picture[0], scale) - left - launcher["width"]), slack)
        self.assertLessEqual(abs(device(55 + 7 + picture[1], scale) - top - launcher["height"]), slack)

        # The page's text box stands at its designed place: its dark grey
        # starts on its first row and column, the view shows above it.
        page = read_ppm_rgb(self.x.screenshot(os.path.join(self.x.home, "c.png")))
        tx, ty, tw, th = TEXT_BOX
        self.assertEqual(page(ox + s(tx) + 1, oy + s(ty) + 1), TEXT_GREY)
        self.assertEqual(page(ox + s(tx) + 1, oy + s(ty + th) - 2), TEXT_GREY)
        self.assertNotEqual(page(ox + s(tx) + 1, oy + s(ty) - 2), TEXT_GREY)

        self.assertTrue(self.app.running())

    def leave_full_screen(self, main):
        """F11 in full screen: the window's geometry once it has settled."""
        self.x.key(main, "F11")
        window = wait_for(lambda: self.settled(main) if self.x.geometry(main)["width"] < self.x.width
                          else None, 10)
        self.assertIsNotNone(window, "F11 did not leave full screen")
        return window

    def launchers(self):
        out = self.x.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"])
        return [int(w) for w in out.split()
                if self.x.run(["xdotool", "getwindowname", w]).strip() == "qrax"]

    def settled(self, window):
        """The window's geometry once two readings agree."""
        first = self.x.geometry(window)
        time.sleep(0.2)
        return first if self.x.geometry(window) == first else None


if __name__ == "__main__":
    unittest.main()
