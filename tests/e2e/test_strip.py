# SPDX-License-Identifier: GPL-2.0-or-later
"""The tab strip under a real X server: open a section, choose an entry and
watch its page arrive with picture and text."""

import os
import time
import unittest

from harness import E2ETest, SPLASH, MAIN, find_picture, read_ppm, text_box_shown, wait_for

STRIP = (0, 80)        # tab strip in the main window's client area
VIEW = (121, 0)        # main view


class StripTest(E2ETest):

    def test_demos_entry_opens_its_page(self):
        # The Demos entry also lays the launcher over the page's picture; with
        # an empty launch list it shows the picture alone, without buttons.
        name = "Database/Control/featur0.txt"
        with open(self.disc.path(name), "rb") as f:
            lines = f.read().split(b"\r\n")
        lines[lines.index(b"*Demo Path") + 1] = b""
        self.disc.write(name, b"\r\n".join(lines))
        m = self.open_main_window()
        ox, oy = m["x"], m["y"]

        # "Demos" header (y 20..36 of the strip), then its first entry
        # (drawn from y 40, owning the rows 40..47).
        self.open_section(m, 28)
        self.x.click(ox + STRIP[0] + 40, oy + STRIP[1] + 44)
        # Leave the pointer outside the view so the scene settles.
        self.x.move(ox + 60, oy + 470)

        picture = read_ppm(os.path.join(self.disc.root, "Database", "Images", "feat0.bmp"))
        view = (ox + VIEW[0], oy + VIEW[1], 518, 440)
        shots = os.path.join(self.x.home, "page%d.png")

        def page_at_rest():
            a = read_ppm(self.x.screenshot(shots % 1))
            at = find_picture(a, picture, view)
            if not at:
                return None
            time.sleep(0.4)
            b = read_ppm(self.x.screenshot(shots % 2))
            return at if find_picture(b, picture, view) == at else None

        at = wait_for(page_at_rest, 10, 0.2)
        self.assertIsNotNone(at, "the feature picture never came to rest in the view")
        # The page rests at its first x >= 30 reached in 4-px steps; the picture
        # is drawn 8 px right of it.
        page_x = at[0] - view[0] - 8
        self.assertGreaterEqual(page_x, 30)
        self.assertLess(page_x, 34)

        # The text box across the bottom of the view carries text.
        def text_shown():
            return text_box_shown(read_ppm(self.x.screenshot(shots % 3)), (ox, oy))
        self.assertTrue(wait_for(text_shown, 5, 0.2), "no text box with text")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    unittest.main()
