# SPDX-License-Identifier: GPL-2.0-or-later
"""Presses on the main view under a real X server: a click on a sprite opens
its page, the page's action buttons open the web address and play the AV
movie in the panel, the video controls pause, resume and rewind it (and the
music comes back), a press on the main view closes a shown launcher, and a press on
empty space dismisses the page and brings the sprites back."""

import os
import time
import unittest

from harness import (FIRST_VIDEO_TIMEOUT, E2ETest, WithSoundServer, find_picture, install_recorder, key_free_run,
                     log_lines, read_ppm, screen_row, wait_for)
from test_launcher import launchers
from test_music_audio import rms_amplitude

VIEW = (121, 0, 518, 440)
STRIP = (0, 80)
# The pointer inside this band of the view steers nothing: the sprites stand.
STILL_X = 259
# Where the pointer rests, low in the view below every sprite.
REST = (VIEW[0] + STILL_X, 430)
# The page comes to rest at x 33 (from -343 in steps of 4 per sprite and
# frame); its controls lie 257 px below its top (55).
PAGE_X = 33
CONTROLS_Y = 55 + 257 + 11
PAUSE = (VIEW[0] + PAGE_X + 218 + 18, CONTROLS_Y)
REW = (VIEW[0] + PAGE_X + 176 + 18, CONTROLS_Y)
PLAY = (VIEW[0] + PAGE_X + 219 + 18, CONTROLS_Y)
# Action buttons stand at the view's right edge, 28 px each from y 40.
ACTION_X = VIEW[0] + 490


def action(k):
    """Client position of the k-th offered action button (from 0)."""
    return ACTION_X, 40 + 28 * k + 14


PANEL = (162, 62, 320, 240)


class PointerCase(E2ETest):
    """A recording xdg-open first on PATH, and the helpers of the cases."""

    def setUp(self):
        super().setUp()
        self.env, self.log = install_recorder(self.x.home)
        self.shots = 0

    # --- the screen ---
    def shot(self):
        self.shots += 1
        return self.x.screenshot(os.path.join(self.x.home, "shot%d.png" % self.shots))

    def client(self, x, y):
        return self.main["x"] + x, self.main["y"] + y

    def click(self, x, y, button=1):
        self.x.click(*self.client(x, y), button)

    def move(self, x, y):
        self.x.move(*self.client(x, y))

    def view_area(self):
        return self.client(VIEW[0], VIEW[1]) + (VIEW[2], VIEW[3])

    def picture(self, name):
        return read_ppm(self.disc.path(name))

    def sprites(self, screen):
        """Feature number -> top-left corner (view coordinates) of every
        sprite standing in the view, highlighted or not."""
        sw, _, spx = screen
        vx, vy, vw, vh = self.view_area()
        found = {}
        for n, (pw, ph, runs) in self.sprite_runs.items():
            for offset, run in runs:
                if n in found or not run:
                    continue
                for y in range(vh):
                    row = spx[((vy + y) * sw + vx) * 3:((vy + y) * sw + vx + vw) * 3]
                    at = row.find(run)
                    while at >= 0 and at % 3:
                        at = row.find(run, at + 1)
                    if at >= 0:
                        found[n] = (at // 3 - offset, y - ph // 2, pw, ph)
                        break
        return found

    def load_sprites(self, count):
        self.sprite_runs = {}
        for n in range(count):
            runs = []
            for kind in "AB":
                picture = self.picture("Database/Images/Image%s%d.bmp" % (kind, n))
                runs.append(key_free_run(picture))
            w, h, _ = picture
            self.sprite_runs[n] = (w, h, runs)

    def open_main(self, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        self.main = self.open_main_window(env)
        self.move(*REST)
        self.load_sprites(14)

    def standing_sprites(self):
        """The sprites (as sprites() finds them) once the frame loop has seen
        the pointer in the still band: two screenshots in a row agree."""
        def same():
            a, b = (self.sprites(read_ppm(self.shot())) for _ in range(2))
            return (b,) if a == b else None
        found = wait_for(same, 5, 0)
        return found[0] if found else self.sprites(read_ppm(self.shot()))

    def sprite_lit(self, n, at):
        """True when sprite n, its centre at the client position at, shows its
        highlight: the frame loop has seen the pointer on it."""
        lit = self.sprite_runs[n][2][1][1]  # the middle row of its highlight picture
        vx, vy, vw, _ = self.view_area()
        screen = read_ppm(self.shot())
        return any(screen_row(screen, vx, vy + y, vw).find(lit) >= 0
                   for y in range(at[1] - 2, at[1] + 3))

    def bring_sprite_under_still_band(self, avoid=()):
        """Steers the row until a sprite's middle lies in the band where the
        pointer steers nothing; returns its feature number and its centre."""
        for _ in range(30):
            self.move(*REST)
            found = {n: r for n, r in self.standing_sprites().items()
                     if n not in avoid and r[0] >= 0 and r[0] + r[2] <= VIEW[2]}
            if found:
                n, (sx, sy, sw, sh) = min(found.items(),
                                          key=lambda i: abs(i[1][0] + i[1][2] // 2 - STILL_X))
                dx = STILL_X - (sx + sw // 2)
                if abs(dx) <= 8:
                    return n, (VIEW[0] + sx + sw // 2, sy + sh // 2)
                # 3 px a frame towards the band, for about the distance.
                self.move(VIEW[0] + STILL_X + (45 if dx > 0 else -45), REST[1])
                time.sleep(min(abs(dx), 200) / 200)
            else:
                self.move(VIEW[0] + STILL_X + 120, REST[1])
                time.sleep(0.5)
        self.fail("no sprite could be brought under the pointer")

    def feature_picture_at_rest(self, name):
        """Where the page's picture stands once it no longer moves."""
        picture = self.picture(name)

        def at_rest():
            at = find_picture(read_ppm(self.shot()), picture, self.view_area())
            if not at:
                return None
            time.sleep(0.3)
            return at if find_picture(read_ppm(self.shot()), picture, self.view_area()) == at else None
        return wait_for(at_rest, 10, 0.2)

    def open_sprite_page(self):
        """Clicks the sprite brought under the pointer; returns its number
        once its page stands open. Features without a picture of their own
        are left alone: their page cannot be told from another's."""
        avoid = [n for n in self.sprite_runs
                 if not os.path.exists(self.disc.path("Database/Images/feat%d.bmp" % n))]
        n, at = self.bring_sprite_under_still_band(avoid)
        self.move(*at)
        self.assertTrue(wait_for(lambda: self.sprite_lit(n, at), 3),
                        "sprite %d did not light up under the pointer" % n)
        self.click(*at)
        self.move(*REST)
        picture_at = self.feature_picture_at_rest("Database/Images/feat%d.bmp" % n)
        self.assertIsNotNone(picture_at, "the page of sprite %d did not open" % n)
        vx, vy, _, _ = self.view_area()
        self.assertEqual((picture_at[0] - vx - 8, picture_at[1] - vy - 7), (PAGE_X, 55))
        return n

    def calls(self):
        return log_lines(self.log)

    def panel_moves(self):
        a, b = self.shot(), (time.sleep(0.4), self.shot())[1]
        x, y = self.client(PANEL[0], PANEL[1])
        return self.x.crop_differs(a, b, x, y, PANEL[2], PANEL[3])


class PointerTest(PointerCase):

    def test_sprite_opens_its_page_and_empty_space_dismisses_it(self):
        self.open_main()
        n = self.open_sprite_page()
        # Every sprite has flown out of the view.
        self.assertEqual(self.sprites(read_ppm(self.shot())), {})

        # The page window is empty space: a press there, with the right
        # button, slides the page out and the sprites fly back.
        self.click(VIEW[0] + 150, 150, 3)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: len(self.sprites(read_ppm(self.shot()))) >= 3, 10),
                        "the sprites did not come back")
        picture = self.picture("Database/Images/feat%d.bmp" % n)
        self.assertIsNone(find_picture(read_ppm(self.shot()), picture, self.view_area()))
        self.assertTrue(self.app.running())

    def test_web_action_opens_the_feature_address(self):
        self.open_main()
        n = self.open_sprite_page()
        with open(self.disc.path("Database/Control/featur%d.txt" % n), "rb") as f:
            lines = f.read().split(b"\r\n")
        url = lines[lines.index(b"*FeatureURL") + 1].decode()
        offered = [lines[lines.index(key) + 1] != b"*NONE" for key in (
            b"*Demo Path", b"*Patches Path", b"*Tools Path", b"*MapsGif",
            b"*InterviewMoviePath", b"*StrategyGif", b"*AVMoviePath")]
        # The web button is the last offered.
        self.click(*action(sum(offered)))
        self.assertTrue(wait_for(lambda: self.calls() == ["1", url], 5),
                        "xdg-open got %r, not %r" % (self.calls(), url))
        self.assertTrue(self.app.running())

    def test_press_on_the_view_closes_the_launcher_and_the_page(self):
        # The first Demos entry: its launcher lies over the page's picture.
        self.open_main()
        self.open_section(self.main, 28)
        self.click(STRIP[0] + 40, STRIP[1] + 44)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: launchers(self.x), 10), "no launcher window")
        # A press on the view beside the page (above the text box, which
        # takes its own presses): the launcher closes, and the page, standing
        # open with nothing under the pointer, goes as well.
        self.click(VIEW[0] + 420, 300)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: not launchers(self.x), 5), "the launcher stayed open")
        self.assertTrue(wait_for(lambda: len(self.sprites(read_ppm(self.shot()))) >= 3, 10),
                        "the page was not dismissed")


class PointerSoundTest(WithSoundServer, PointerCase):
    """The AV movie and the music, on a private PulseAudio server with a
    null sink whose monitor is recorded."""

    def record(self):
        """Starts recording the sink's monitor; returns the file and a clock
        that reads seconds into the recording."""
        recording = self.sound.record()
        # What is already recorded, in the monitor's format (44100 Hz,
        # stereo, 16 bit, after a 44-byte header).
        start = time.monotonic() - (os.path.getsize(recording) - 44) / (44100 * 4)
        return recording, lambda: time.monotonic() - start

    def loudness(self, recording, start, end):
        return rms_amplitude(recording, start, end - start)

    def test_av_movie_plays_pauses_and_rewinds_and_the_music_returns(self):
        recording, clock = self.record()
        self.open_main()
        # Feature 3's page: an AV movie (action 6) and a web address.
        self.open_section(self.main, 128)
        self.click(STRIP[0] + 40, STRIP[1] + 132 + 14)
        self.move(*REST)
        self.assertIsNotNone(self.feature_picture_at_rest("Database/Images/feat3.bmp"),
                             "the Xtras page did not open")
        time.sleep(1.5)  # music plays: its last second is measured
        music = (clock() - 1.0, clock())
        x, y = self.client(PANEL[0], PANEL[1])
        before = self.shot()

        # The AV button, the first offered: the movie plays in the panel.
        self.click(*action(0))
        self.move(*REST)
        self.assertTrue(wait_for(self.panel_moves, FIRST_VIDEO_TIMEOUT),
                        "no moving pictures in the panel")
        self.click(*PAUSE)
        self.move(*REST)
        # A frame already on its way may still land; then the picture holds.
        self.assertTrue(wait_for(lambda: not self.panel_moves(), 5),
                        "pause did not hold the picture")
        paused = (clock(), clock() + 1.0)
        time.sleep(1.5)
        # play goes on from there.
        self.click(*PLAY)
        self.move(*REST)
        self.assertTrue(wait_for(self.panel_moves, 5), "play did not go on")

        # rew: the panel goes, and a second later the music comes back.
        self.click(*REW)
        self.move(*REST)
        # The page shows again where the panel was.
        self.assertTrue(wait_for(lambda: not self.x.crop_differs(before, self.shot(), x, y, PANEL[2], PANEL[3]),
                                 5), "the panel is still shown")
        time.sleep(2.0)  # the music comes back: its last second is measured
        back = (clock() - 1.0, clock())
        time.sleep(0.2)
        self.sound.stop_recording()

        levels = [self.loudness(recording, *span) for span in (music, paused, back)]
        print("music %.4f, paused video %.4f, after rew %.4f" % tuple(levels))
        self.assertGreater(levels[0], 0.01, "no music before the video")
        self.assertLess(levels[1], 0.002, "sound while the video was paused")
        self.assertGreater(levels[2], 0.01, "the music did not come back after rew")
        self.assertTrue(self.app.running())

if __name__ == "__main__":
    unittest.main()
