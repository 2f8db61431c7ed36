# SPDX-License-Identifier: GPL-2.0-or-later
"""The settings dialog and the credits windows under a real X server: opened
from the main window's labels, their links reaching a recording xdg-open,
the grid switch changing the main view, and, through a PulseAudio null sink,
the music choices and the volume slider acting on the sound heard."""

import itertools
import os
import re
import subprocess
import time
import unittest

from harness import E2ETest, WithSoundServer, install_recorder, log_lines, wait_for

SETTINGS = "Halvorn Disc Settings"
CREDITS = "Halvorn Disc Credits"
SECRET = "Secret easter egg credits"
MUSIC_CREDITS = "Music by Tomas Lindqvist."
CREDITS_URL = os.environ.get("QRAX_CREDITS_URL", "http://www.credits.example/")
DEVELOPER_URL = os.environ.get("QRAX_DEVELOPER_URL", "http://www.developer.example/")

# Client positions on the main window.
CREDITS_LABEL = (20, 469)
CONFIG_LABEL = (85, 469)
# Client positions on the settings dialog (the controls' captions).
MUSIC_OFF = (150, 29)
SOMBER = (150, 46)
FASTER = (150, 64)
MUSIC_CREDITS_BUTTON = (320, 40)
SLIDER = (117, 104)  # left end of the slider, at its middle height
REMOVE_BACKGROUND = (132, 144)
# Client positions on the credits window.
UPPER_AREA = (250, 70)
LOWER_AREA = (140, 190)
PICTURE = (30, 200)

RECORDER = """#!/bin/sh
printf '%s\\n' "$*" >> "$QRAX_XDG_LOG"
"""


def grey_share(session, main):
    """Share of the main view's top part (above where the dialogs stand)
    filled with the plain background grey."""
    shot = session.screenshot(os.path.join(session.home, "view.png"))
    out = subprocess.run(
        ["convert", shot, "-crop", "518x120+%d+%d" % (main["x"] + 121, main["y"]), "+repage",
         "-fill", "black", "+opaque", "rgb(128,128,128)", "-fill", "white",
         "-opaque", "rgb(128,128,128)", "-format", "%[fx:mean]", "info:"],
        capture_output=True, text=True).stdout
    return float(out)


class DialogTest(E2ETest):

    def setUp(self):
        super().setUp()
        self.env, self.log = install_recorder(self.x.home, RECORDER)

    def opened(self):
        return log_lines(self.log)

    def click_in(self, geometry, point, button=1):
        self.x.click(geometry["x"] + point[0], geometry["y"] + point[1], button)

    def open_window(self, main, label, title):
        self.click_in(main, label)
        window = self.app.wait_window(title, 5)
        self.assertIsNotNone(window, "no window " + title)
        self.assertTrue(wait_for(lambda: self.x.framed(window), 5), "the window manager left " + title)
        return window, self.x.geometry(window)

    def grey_share(self, main):
        return grey_share(self.x, main)

    def test_settings_dialog_and_music_credits(self):
        main = self.open_main_window(self.env)
        config, g = self.open_window(main, CONFIG_LABEL, SETTINGS)
        self.assertEqual((g["width"], g["height"]), (374, 193))
        self.assertTrue(self.x.stays_on_top(config))

        tom, _ = self.open_window(g, MUSIC_CREDITS_BUTTON, MUSIC_CREDITS)
        self.assertTrue(wait_for(lambda: self.x.outer_size(tom) == (358, 452), 3),
                        "music credits outer size %s" % (self.x.outer_size(tom),))
        self.assertTrue(self.x.stays_on_top(tom))
        tg = self.x.geometry(tom)
        self.click_in(tg, (160, 370))
        self.assertTrue(wait_for(lambda: self.opened(), 5), "the credits link did not open")
        self.assertEqual(self.opened(), [CREDITS_URL])

        # Closing the music credits hides the settings dialog too.
        self.x.close_window(tom)
        self.assertTrue(wait_for(lambda: not self.x.windows(MUSIC_CREDITS)
                                 and not self.x.windows(SETTINGS), 5))
        self.assertTrue(self.app.running())
        self.open_window(main, CONFIG_LABEL, SETTINGS)

    def test_credits_window(self):
        main = self.open_main_window(self.env)
        credits, g = self.open_window(main, CREDITS_LABEL, CREDITS)
        self.assertEqual((g["width"], g["height"]), (320, 240))
        self.assertTrue(self.x.stays_on_top(credits))

        self.click_in(g, UPPER_AREA)
        self.click_in(g, LOWER_AREA)
        self.assertTrue(wait_for(lambda: len(self.opened()) == 2, 5), "links: %s" % self.opened())
        self.assertEqual(self.opened(), [DEVELOPER_URL, CREDITS_URL])

        # A right press on the upper area shows the secret credits; the close
        # box brings the normal ones back for the next showing.
        before = self.x.screenshot(os.path.join(self.x.home, "credits.png"))
        self.click_in(g, UPPER_AREA, button=3)
        self.assertTrue(wait_for(lambda: self.x.windows(SECRET), 5), "no secret caption")
        secret = os.path.join(self.x.home, "secret.png")
        self.assertTrue(wait_for(lambda: self.x.crop_differs(before, self.x.screenshot(secret), g["x"], g["y"] + 100,
                                                             100, 60), 5), "no secret picture")
        self.click_in(g, PICTURE)  # does nothing on the secret picture
        time.sleep(0.5)  # time for the window to go, if it did
        self.assertTrue(self.x.windows(SECRET))
        self.x.close_window(self.x.windows(SECRET)[0])
        self.assertTrue(wait_for(lambda: not self.x.windows(SECRET), 5))

        credits, g = self.open_window(main, CREDITS_LABEL, CREDITS)
        again = os.path.join(self.x.home, "again.png")
        self.assertTrue(wait_for(lambda: not self.x.crop_differs(before, self.x.screenshot(again), g["x"], g["y"],
                                                                 320, 240), 5), "not the normal credits")
        # A press on the picture hides the window.
        self.click_in(g, PICTURE)
        self.assertTrue(wait_for(lambda: not self.x.windows(CREDITS), 5))
        self.assertEqual(len(self.opened()), 2)
        self.assertTrue(self.app.running())

    def grid_switch(self, grid_at_start, grid_picture=True):
        self.disc.write("Engine/Control/Default.txt",
                        "*CDMUSIC\r\nno\r\n*USEGRID\r\n%s\r\n" % ("yes" if grid_at_start else "no"))
        if not grid_picture:
            self.disc.remove("Engine/Images/grid.bmp")
        main = self.open_main_window(self.env)
        on, off = 0.1, 0.5
        self.assertTrue(wait_for(lambda: self.grey_share(main) < on if grid_at_start else self.grey_share(main) > off,
                                 5))
        config, g = self.open_window(main, CONFIG_LABEL, SETTINGS)
        # The box shows the background's state; each click turns it over.
        for grid in ([False, True] if grid_at_start else [True, False, True]):
            self.click_in(g, REMOVE_BACKGROUND)
            if grid and not grid_picture:
                # No picture to show: the plain fill stays (for as long as
                # the grid takes to come where it has a picture).
                time.sleep(0.5)
                self.assertGreater(self.grey_share(main), off)
            elif grid:
                self.assertTrue(wait_for(lambda: self.grey_share(main) < on, 5), "no grid")
            else:
                self.assertTrue(wait_for(lambda: self.grey_share(main) > off, 5), "grid stays")
        self.assertTrue(self.app.running())

    def test_grid_switched_off_and_on(self):
        self.grid_switch(grid_at_start=True)

    def test_grid_switched_on_in_a_run_started_without(self):
        self.grid_switch(grid_at_start=False)

    def test_grid_switched_on_without_a_grid_picture(self):
        self.grid_switch(grid_at_start=False, grid_picture=False)


def sound_stat(wav, start, length):
    """sox's RMS amplitude and rough frequency of a part of a recording."""
    out = subprocess.run(["sox", wav, "-n", "trim", "%.3f" % start, "%.3f" % length, "stat"],
                         capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            try:
                values[key.strip()] = float(value)
            except ValueError:
                pass
    return values.get("RMS     amplitude", 0.0), values.get("Rough   frequency", 0.0)


class DialogSoundTest(WithSoundServer, E2ETest):
    """The settings dialog with a PulseAudio null sink behind the program."""

    LOW, HIGH = 300, 1200  # the tones of track 1 and track 2, Hz

    def setUp(self):
        super().setUp()
        # Two tracks told apart by their pitch.
        for name, pitch in (("track1.wav", self.LOW), ("track2.wav", self.HIGH)):
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16",
                            self.disc.path("Engine/Audio/Music/" + name), "synth", "4", "sine",
                            str(pitch), "vol", "0.5"], check=True)

    def sink_volume(self):
        out = subprocess.run(["pactl", "get-sink-volume", "nullsink"], env=self.x.env,
                             capture_output=True, text=True).stdout
        return [int(v) for v in re.findall(r"(\d+)%", out)]

    def open_settings(self):
        main = self.open_main_window()
        self.x.click(main["x"] + CONFIG_LABEL[0], main["y"] + CONFIG_LABEL[1])
        window = self.app.wait_window(SETTINGS, 5)
        self.assertIsNotNone(window)
        self.assertTrue(wait_for(lambda: self.x.framed(window), 5), "the window manager left the settings")
        return self.x.geometry(window)

    def test_music_choices_are_heard(self):
        recording = self.sound.record()
        g = self.open_settings()
        time.sleep(2.5)  # track 1 plays
        for choice in (MUSIC_OFF, SOMBER, FASTER):
            self.x.click(g["x"] + choice[0], g["y"] + choice[1])
            time.sleep(2.5)
        self.sound.stop_recording()

        # Half seconds of the recording: silence, low or high tone.
        step = 0.5
        length = float(subprocess.run(["soxi", "-D", recording], capture_output=True,
                                      text=True).stdout)
        kinds = []
        for i in range(int(length / step)):
            rms, pitch = sound_stat(recording, i * step, step)
            if rms < 0.01:
                kinds.append("silence")
            # sox's rough frequency is only an estimate (here about 0.7
            # of the tone); the two tones lie far apart.
            elif 0.5 < pitch / self.LOW < 1.5:
                kinds.append("track1")
            elif 0.5 < pitch / self.HIGH < 1.5:
                kinds.append("track2")
            else:
                kinds.append("mixed")
        # Runs of two or more half seconds, leading silence dropped.
        runs = [key for key, group in itertools.groupby(kinds) if len(list(group)) >= 2]
        while runs and runs[0] == "silence":
            runs.pop(0)
        print("half seconds:", kinds)
        self.assertEqual(runs[:4], ["track1", "silence", "track2", "track1"])

    def test_volume_slider_moves_the_sink(self):
        g = self.open_settings()
        start = self.sink_volume()
        self.assertTrue(start, "no sink volume")
        # Focus the slider with a click at its left end, then the keyboard.
        self.x.click(g["x"] + SLIDER[0] + 2, g["y"] + SLIDER[1])
        window = self.x.windows(SETTINGS)[0]
        self.x.key(window, "Home")
        self.assertTrue(wait_for(lambda: max(self.sink_volume()) == 0, 5),
                        "sink at %s" % self.sink_volume())
        self.x.key(window, "End")
        self.assertTrue(wait_for(lambda: min(self.sink_volume()) >= 99, 5),
                        "sink at %s" % self.sink_volume())
        for _ in range(3):
            self.x.key(window, "Left")
        self.assertTrue(wait_for(lambda: 85 <= max(self.sink_volume()) <= 90, 5),
                        "sink at %s" % self.sink_volume())


if __name__ == "__main__":
    unittest.main()
