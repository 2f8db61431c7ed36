# SPDX-License-Identifier: GPL-2.0-or-later
"""Special files on the disc never block the program: a FIFO as the music
track and another as a feature picture, and the program keeps answering."""

import os
import time
import unittest

from harness import E2ETest, ERROR_BOX, read_ppm, text_box_shown, wait_for

STRIP = (0, 80)


class HostileFilesTest(E2ETest):

    def test_fifos_for_music_and_picture(self):
        for name in ("Engine/Audio/Music/track1.wav", "Database/Images/feat0.bmp"):
            self.disc.remove(name)
            os.mkfifo(self.disc.path(name))
        # The program tells when the page opens.
        m = self.open_main_window({"QT_LOGGING_RULES": "qrax.page.debug=true"})
        ox, oy = m["x"], m["y"]
        # The music starts a second after activation: give it time to try.
        time.sleep(1.5)
        shots = os.path.join(self.x.home, "s%d.png")

        def strip_changes_after_click(y):
            before = self.x.screenshot(shots % 1)
            self.x.click(ox + STRIP[0] + 40, oy + STRIP[1] + y)
            return wait_for(lambda: self.x.crop_differs(before, self.x.screenshot(shots % 2),
                                                        ox, oy + STRIP[1], 121, 357), 5, 0.2)

        # "Demos" opens, its first entry brings the page whose picture is a
        # FIFO; the built-in picture stands in without a message.
        self.open_section(m, 28)
        self.x.click(ox + STRIP[0] + 40, oy + STRIP[1] + 44)
        self.x.move(ox + 60, oy + 470)
        self.assertTrue(wait_for(lambda: "the page of" in self.app.said(), 10), "the page did not open")
        # Its picture is read as it opens; then its text box shows.
        self.assertTrue(wait_for(lambda: text_box_shown(read_ppm(self.x.screenshot(shots % 3)), (ox, oy)), 10),
                        "no text box with text")
        self.assertTrue(self.app.running())
        self.assertEqual(self.x.windows(ERROR_BOX), [])
        # Still answering: "Demos" closes again.
        self.assertTrue(strip_changes_after_click(28), "the program stopped answering")


if __name__ == "__main__":
    unittest.main()
