# SPDX-License-Identifier: GPL-2.0-or-later
"""The tour: one run of the program, walking through everything a user does,
with real X input, on a read-only copy of the sample disc and an empty HOME.

Splash and hand-over; the sprites drifting with the pointer; every section
of the tab strip opened; a page opened from the strip, with its launcher
running a program from Exes/ and its web button; a page opened from a
sprite; the AV movie played, paused, stepped on and stopped; a
banner click; the settings dialog (music off, the second track, the grid off
and on, the music credits); the credits window and its secret picture;
switching to another program and back; closing. Each step checks what the
user sees (window captions and geometry, the regions of the screen that
matter), hears (a PulseAudio null sink whose monitor is recorded) and what
reaches the desktop (a marker program, a recording xdg-open). At the end the
program has ended cleanly and nothing on the disc, in HOME or in the runtime
folder has changed."""

import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from harness import (ERROR_BOX, FIRST_VIDEO_TIMEOUT, MAIN, SPLASH, WHITE, WithSoundServer, find_picture,
                     key_free_run, read_ppm, recent_sound, recorded_calls, screen_row, set_writable, snapshot,
                     text_box_shown, wait_for)
from test_banners import SLOT_SIZE, SLOTS
from test_dialogs import (CONFIG_LABEL, CREDITS, CREDITS_LABEL, MUSIC_CREDITS, MUSIC_CREDITS_BUTTON,
                          MUSIC_OFF, PICTURE, REMOVE_BACKGROUND, SECRET, SETTINGS, SOMBER,
                          UPPER_AREA, grey_share)
from test_launcher import launchers
from test_pointer import PANEL, REST, STRIP, VIEW, PointerCase, action
from test_startup import splash_picture_shown

# The fixture's music: two steady tones told apart by pitch, far from the
# tones of the disc's videos.
TRACK1_HZ, TRACK2_HZ = 300, 2000
LOUD, QUIET = 0.01, 0.003

# The marker program: one line per run, its argument count and its folder.
MARKER = """#!/bin/sh
printf '%s|%s\\n' "$#" "$PWD" >> "$QRAX_TOUR_MARKS/marker-ran"
"""

# Caches that libraries under the program keep in HOME, not the program.
LIBRARY_CACHES = (".cache/gstreamer-1.0", ".cache/mesa_shader_cache", ".cache/qtshadercache-")

SECTIONS = ("Demos", "Utilities", "Previews", "Strategies", "Xtras")
STRIP_HEIGHT = 357
ACTION_KEYS = (b"*Demo Path", b"*Patches Path", b"*Tools Path", b"*MapsGif",
               b"*InterviewMoviePath", b"*StrategyGif", b"*AVMoviePath", b"*FeatureURL")


class ControlFile:
    """A control file of the disc: lines of bytes, keys matched ignoring case."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.lines = f.read().replace(b"\r\n", b"\n").split(b"\n")

    def index(self, key):
        for i, line in enumerate(self.lines):
            if line.lower() == key.lower():
                return i
        return -1

    def value(self, key):
        i = self.index(key)
        return self.lines[i + 1] if 0 <= i < len(self.lines) - 1 else b""

    def has(self, key):
        return self.index(key) >= 0


def is_web(target):
    return (len(target) >= 7 and target[0] == "h" and target[4:7] == "://") or target.startswith("ftp:/")


class TourTest(WithSoundServer, PointerCase):

    def setUp(self):
        super().setUp()
        # The user's folders: empty, and compared at the end.
        self.user_home = tempfile.mkdtemp(prefix="qrax-home-")
        self.runtime = tempfile.mkdtemp(prefix="qrax-runtime-")
        os.chmod(self.runtime, 0o700)
        self.marks = os.path.join(self.x.home, "marks")
        os.mkdir(self.marks)
        self.env.update({"HOME": self.user_home, "XDG_RUNTIME_DIR": self.runtime,
                         "XDG_CONFIG_HOME": os.path.join(self.user_home, ".config"),
                         "XDG_CACHE_HOME": os.path.join(self.user_home, ".cache"),
                         "XDG_DATA_HOME": os.path.join(self.user_home, ".local", "share"),
                         "XDG_STATE_HOME": os.path.join(self.user_home, ".local", "state"),
                         "QRAX_TOUR_MARKS": self.marks})
        self.other = None
        self.make_fixture()

    def tearDown(self):
        keep = os.environ.get("QRAX_E2E_KEEP_SHOTS")
        if keep:
            # The screenshots of the run, for a look at a failure.
            os.makedirs(keep, exist_ok=True)
            for name in os.listdir(self.x.home):
                if name.endswith(".png"):
                    shutil.copy(os.path.join(self.x.home, name), keep)
        if self.other:
            self.other.kill()
            self.other.wait()
        output = self.stop_app()
        if output and os.environ.get("QRAX_TOUR_OUTPUT"):
            print(output[-6000:])
        set_writable(self.disc.root, True)
        shutil.rmtree(self.user_home, ignore_errors=True)
        shutil.rmtree(self.runtime, ignore_errors=True)
        super().tearDown()

    # --- the fixture disc ---
    # What HOME may hold at the end besides nothing.
    HOME_WRITES = LIBRARY_CACHES

    def answer_run_question(self):
        """A folder disc's programs run without a question."""

    def program_folder(self):
        """The folder a disc program runs in: the disc's."""
        return os.path.realpath(self.disc.root)

    def make_fixture(self):
        """The sample disc with a marker program first in feature 0's demo
        list and two tones for music; then made read-only."""
        self.disc.write("Exes/MARKER", MARKER)
        os.chmod(self.disc.path("Exes/MARKER"), stat.S_IRWXU)
        name = "Database/Control/featur0.txt"
        with open(self.disc.path(name), "rb") as f:
            lines = f.read().split(b"\r\n")
        at = lines.index(b"*Demo Path") + 1
        lines[at] = b'"Run the marker", MARKER, ' + lines[at]
        self.disc.write(name, b"\r\n".join(lines))
        for track, pitch in (("track1.wav", TRACK1_HZ), ("track2.wav", TRACK2_HZ)):
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16",
                            self.disc.path("Engine/Audio/Music/" + track), "synth", "4", "sine",
                            str(pitch), "vol", "0.5"], check=True)
        self.features = self.read_features()
        set_writable(self.disc.root, False)

    def read_features(self):
        count = int(ControlFile(self.disc.path("Engine/Control/Ctr.txt")).value(b"*spritecount"))
        features = []
        for n in range(min(max(count, 0), 27)):
            f = ControlFile(self.disc.path("Database/Control/featur%d.txt" % n))
            none = lambda key: f.value(key) == b"*NONE"
            sections = [not none(b"*Demo Path"),
                        not none(b"*Patches Path") or not none(b"*Tools Path"),
                        (not f.has(b"*NOTPREVIEW") and not none(b"*FeatureImage")
                         and none(b"*Demo Path")) or f.has(b"*PREVIEWME"),
                        not none(b"*StrategyGif"),
                        not none(b"*AVMoviePath") or not none(b"*MapsGif")]
            image = f.value(b"*FeatureImage").decode("cp1252")
            features.append({
                "title": f.value(b"*FeatureTitle").decode("cp1252"),
                "picture": None if image == "*NONE" else "Database/Images/" + image,
                "url": f.value(b"*FeatureURL").decode("cp1252"),
                "offered": [k for k, key in enumerate(ACTION_KEYS) if not none(key)],
                "sections": sections})
        return features

    def section(self, k):
        """The features listed under section k, in order."""
        return [n for n, f in enumerate(self.features) if f["sections"][k]]

    # --- what the user sees and hears ---
    def sound_is(self, pitch=None, silent=False, seconds=0.5):
        rms, heard = recent_sound(self.recording, seconds)
        if silent:
            return rms < QUIET
        if rms < LOUD:
            return False
        return pitch is None or abs(heard - pitch) < pitch * 0.15

    def await_sound(self, what, timeout=6, **kwargs):
        self.assertTrue(wait_for(lambda: self.sound_is(**kwargs), timeout, 0.2),
                        "not heard: %s (last half second: RMS %.4f, %.0f Hz)"
                        % ((what,) + recent_sound(self.recording, 0.5)))

    def view_still(self, pause=0.5):
        a = self.shot()
        time.sleep(pause)
        x, y = self.client(VIEW[0], VIEW[1])
        return not self.x.crop_differs(a, self.shot(), x, y, VIEW[2], VIEW[3])

    def header_tops(self, expanded):
        """Where the section headers stand in the strip with these sections open."""
        tops, extra = [], 0
        for k in range(5):
            tops.append(20 + 25 * k + extra)
            if expanded[k]:
                extra += 14 * len(self.section(k))
        return tops

    def strip_shows(self, expanded):
        """True when the strip shows each header in its place, open or closed
        as expanded says, and a line of text for each visible entry."""
        screen = read_ppm(self.shot())
        sx, sy = self.client(*STRIP)
        tops = self.header_tops(expanded)
        for k, top in enumerate(tops):
            picture = read_ppm(self.disc.path("Engine/Images/Header%s%d.bmp" % ("AB"[expanded[k]], k)))
            if top + picture[1] > STRIP_HEIGHT:
                continue
            offset, run = key_free_run(picture, (WHITE,))
            x = offset - 2  # headers are drawn from x -2
            if x < 0:
                run, x = run[-x * 3:], 0
            if screen_row(screen, sx + x, sy + top + picture[1] // 2, len(run) // 3) != run:
                return False
        background = read_ppm(self.disc.path("Engine/Images/framebar.bmp"))
        for k, top in enumerate(tops):
            if not expanded[k]:
                continue
            for j in range(len(self.section(k))):
                line_top = top + 20 + 11 * j
                if line_top + 11 > STRIP_HEIGHT:
                    break
                white = 0
                for y in range(line_top + 1, line_top + 10):
                    row = screen_row(screen, sx + 17, sy + y, 100)
                    back = screen_row(background, 17, y, 100)
                    white += sum(1 for i in range(0, 300, 3)
                                 if min(row[i:i + 3]) > 220 and min(back[i:i + 3]) <= 220)
                if white < 8:
                    return False
        return True

    def no_error_box(self, doing):
        boxes = self.x.windows(ERROR_BOX)
        if boxes:
            shot = self.x.screenshot(os.path.join(self.x.home, "error-box.png"))
            g = self.x.geometry(boxes[0])
            self.fail("an error box came up while %s (its picture: %s, at %d,%d)"
                      % (doing, shot, g["x"], g["y"]))

    def dismiss_page(self, n):
        """A press on empty space beside feature n's standing page: the page
        slides out and the sprites fly back. The row drifts meanwhile, as it
        may have come back with a gap in the view."""
        self.press(VIEW[0] + 420, 300)
        self.move(VIEW[0] + 259 + 45, REST[1])
        self.assertTrue(wait_for(lambda: self.sprites(read_ppm(self.shot())), 10),
                        "the sprites did not come back")
        self.move(*REST)
        picture = read_ppm(self.disc.path(self.features[n]["picture"]))
        self.assertIsNone(find_picture(read_ppm(self.shot()), picture, self.view_area()),
                          "the page stayed")

    def press(self, x, y, button=1):
        """A click at a client position of the main window once the frame
        loop has seen the pointer there: presses on the main view act on
        what lay under the pointer in the last frame."""
        self.move(x, y)
        time.sleep(0.25)
        self.x.click_here(button)

    def click_strip(self, y):
        self.click(STRIP[0] + 40, STRIP[1] + y)
        self.move(*REST)

    def text_box_shown(self):
        return text_box_shown(read_ppm(self.shot()), self.client(0, 0))

    def page_at_rest(self, n):
        """Waits for feature n's page to stand open; returns its x in the view."""
        at = self.feature_picture_at_rest(self.features[n]["picture"])
        self.assertIsNotNone(at, "the page of %s did not open" % self.features[n]["title"])
        vx, vy, _, _ = self.view_area()
        page_x, picture_y = at[0] - vx - 8, at[1] - vy
        # The page rests at its first x >= 30 in steps of 4; its picture is
        # drawn 8 px right of it and 7 px below its top (55).
        self.assertIn(page_x, range(30, 34))
        self.assertEqual(picture_y, 55 + 7)
        self.assertTrue(wait_for(self.text_box_shown, 5, 0.2), "no text box with text")
        return page_x

    def action_button(self, n, action_number):
        """Client position of a page action button of feature n."""
        return action(self.features[n]["offered"].index(action_number))

    # --- the tour ---
    def test_tour(self):
        self.before = {"disc": snapshot(self.disc.root), "home": snapshot(self.user_home),
                       "runtime": snapshot(self.runtime)}
        self.assertEqual(self.before["home"], {})
        self.recording = self.sound.record()
        self.splash_and_hand_over()
        self.sprites_drift_with_the_pointer()
        self.every_section_opened()
        self.page_from_the_strip_with_launcher_and_web_button()
        self.page_from_a_sprite()
        self.av_movie()
        self.banner_click()
        self.settings_dialog()
        self.credits_windows()
        self.another_program_and_back()
        self.closing()

    def splash_and_hand_over(self):
        self.start(self.env)
        splash = self.app.wait_window(SPLASH)
        self.assertIsNotNone(splash, "no splash window")
        g = self.x.geometry(splash)
        self.assertEqual((g["width"], g["height"]), (639, 482))
        # Centred on the screen (the frame's title bar shifts it down a little).
        self.assertLessEqual(abs(g["x"] + 639 // 2 - self.x.width // 2), 2)
        self.assertLessEqual(abs(g["y"] + 482 // 2 - self.x.height // 2), 30)
        self.assertTrue(self.x.stays_on_top(splash), "the splash is not kept on top")
        shot = os.path.join(self.x.home, "splash.png")
        self.assertTrue(wait_for(lambda: splash_picture_shown(self.x, self.x.screenshot(shot), g), 3),
                        "no splash picture")
        # The main window is out of sight until the hand-over.
        mains = wait_for(lambda: self.x.all_windows(MAIN), 5)
        self.assertTrue(mains, "no main window")
        for w in mains:
            under = self.x.geometry(w)
            if under["mapped"]:
                self.assertEqual((under["x"], under["y"]), (g["x"], g["y"]))
        # The splash picture shows: a click on it hands over.
        self.x.click(g["x"] + 320, g["y"] + 240)
        self.assertTrue(wait_for(self.x.handed_over, 12), "no hand-over")
        self.main_window = self.x.windows(MAIN)[0]
        self.main = self.x.geometry(self.main_window)
        self.assertEqual((self.main["width"], self.main["height"]), (639, 482))
        self.assertLessEqual(abs(self.main["x"] - g["x"]), 8)
        self.assertLessEqual(abs(self.main["y"] - g["y"]), 8)
        self.move(*REST)
        # The first track, a second after the program became active.
        self.await_sound("the first track", pitch=TRACK1_HZ)

    def sprites_drift_with_the_pointer(self):
        """Left of the view's middle the row drifts left, right of it right,
        in the middle it stands; each sprite is found by its own pixels."""
        self.load_sprites(len(self.features))
        # The row may stand with a gap in the view, and on a busy machine
        # fewer frames move it less far: steer it fast until sprites show.
        self.move(VIEW[0] + 5, REST[1])
        self.assertTrue(wait_for(lambda: len(self.sprites(read_ppm(self.shot()))) >= 3, 30),
                        "the row never came into the view")
        for view_x, sign in ((259 - 45, -1), (259 + 45, 1), (259, 0)):
            if not sign:
                # In the middle the row stands where it is: steer it into the
                # view first, so that it does not stand with a gap there;
                # slowly, so that it is still in the view when the pointer
                # reaches the middle (at full speed it crosses the view in
                # half a second, the time a screenshot may take).
                self.move(VIEW[0] + 259 - 45, REST[1])
                self.assertTrue(wait_for(lambda: len(self.sprites(read_ppm(self.shot()))) >= 3,
                                         30), "the row never came into the view")

            def pair_moves():
                shots = [self.shot(), (time.sleep(0.1), self.shot())[1]]
                a, b = [self.sprites(read_ppm(shot)) for shot in shots]
                # A wrap of the row moves every sprite by more than the view's width.
                return [b[n][0] - a[n][0] for n in a if n in b and abs(b[n][0] - a[n][0]) < 200]

            self.move(VIEW[0] + view_x, REST[1])
            # Once the frame loop has seen the pointer, the row follows it.
            self.assertTrue(wait_for(lambda: (lambda m: m and all(d * sign > 5 if sign else d == 0 for d in m))(
                pair_moves()), 10, 0), "pointer at %d: the row never followed it" % view_x)
            moves = []
            end = time.monotonic() + 20
            while time.monotonic() < end:
                moves += pair_moves()
                if len(moves) >= 3:
                    break
            self.assertGreaterEqual(len(moves), 3, "pointer at %d: too few sprites in the view: %s"
                                    % (view_x, moves))
            if sign:
                self.assertTrue(all(d * sign > 5 for d in moves), "pointer at %d: %s" % (view_x, moves))
            else:
                self.assertEqual(set(moves), {0}, "pointer in the middle: %s" % moves)
        self.move(*REST)

    def every_section_opened(self):
        expanded = [False] * 5
        self.assertTrue(wait_for(lambda: self.strip_shows(expanded), 3), "closed strip")
        # From the last section up: the headers above keep their places.
        for k in reversed(range(5)):
            self.click_strip(self.header_tops(expanded)[k] + 8)
            expanded[k] = True
            self.assertTrue(wait_for(lambda: self.strip_shows(expanded), 3),
                            "the strip after opening %s" % SECTIONS[k])
        self.expanded = expanded

    def page_from_the_strip_with_launcher_and_web_button(self):
        # Feature 0 is the first Demos entry: its page opens, and the
        # launcher comes over its picture.
        self.assertEqual(self.section(0)[0], 0)
        self.click_strip(self.header_tops(self.expanded)[0] + 20 + 4)
        found = wait_for(lambda: launchers(self.x), 10)
        self.assertTrue(found, "no launcher window")
        launcher = self.x.geometry(found[0])
        picture = read_ppm(self.disc.path(self.features[0]["picture"]))
        self.assertEqual((launcher["width"], launcher["height"]), picture[:2])
        # Over the picture of the page at rest (x 30..33, top 55; the picture
        # is drawn 8 px right and 7 px down).
        page_x = launcher["x"] - self.main["x"] - VIEW[0] - 8
        self.assertIn(page_x, range(30, 34))
        self.assertEqual(launcher["y"] - self.main["y"], 55 + 7)
        # Its buttons lie over the copy of the picture.
        area = (launcher["x"], launcher["y"], launcher["width"], launcher["height"])
        self.assertTrue(wait_for(lambda: find_picture(read_ppm(self.shot()), picture, area) is None,
                                 3), "no buttons on the launcher")
        # The main view stands still while it is shown: the demo button's
        # caption does not come up under the pointer.
        demo = self.action_button(0, 0)
        still = self.shot()
        self.move(*demo)
        self.assertTrue(self.view_still(0.6), "the main view moved under the launcher")
        # The first button runs the marker from Exes/, in the disc's folder,
        # and the launcher closes.
        self.x.click(launcher["x"] + 60, launcher["y"] + 60)
        self.answer_run_question()
        ran = os.path.join(self.marks, "marker-ran")
        self.assertTrue(wait_for(lambda: os.path.exists(ran) and os.path.getsize(ran) > 0, 5),
                        "the marker did not run")
        with open(ran) as f:
            self.assertEqual(f.read(), "0|%s\n" % self.program_folder())
        self.assertTrue(wait_for(lambda: not launchers(self.x), 5), "the launcher stayed open")
        # The page's picture lies where the launcher lay, its text below.
        self.assertEqual(self.feature_picture_at_rest(self.features[0]["picture"]),
                         (launcher["x"], launcher["y"]))
        self.assertTrue(wait_for(self.text_box_shown, 5, 0.2), "no text box with text")
        # The frame loop runs again: the caption of the button under the pointer.
        self.move(demo[0] - 2, demo[1])
        vx, vy = self.client(VIEW[0], VIEW[1])
        self.assertTrue(wait_for(lambda: self.x.crop_differs(still, self.shot(), vx, vy, VIEW[2],
                                                             VIEW[3]), 5),
                        "the main view did not move again")
        # The page's web button opens its address.
        self.press(*self.action_button(0, 7))
        self.move(*REST)
        self.assertTrue(wait_for(lambda: recorded_calls(self.log), 5), "no web page opened")
        self.assertEqual(recorded_calls(self.log), [[self.features[0]["url"]]])
        # A press on empty space beside the page: it goes, the sprites come back.
        self.dismiss_page(0)

    def page_from_a_sprite(self):
        # A sprite brought under the pointer lights up; a click opens its page.
        without = [n for n, f in enumerate(self.features) if not f["picture"]
                   or not os.path.exists(self.disc.path(f["picture"]))]
        n, at = self.bring_sprite_under_still_band(without)
        self.move(*at)
        lit = self.sprite_runs[n][2][1][1]  # the middle row of its highlight picture
        vx, vy, vw, _ = self.view_area()

        def lit_up():
            screen = read_ppm(self.shot())
            return any(screen_row(screen, vx, vy + y, vw).find(lit) >= 0
                       for y in range(at[1] - 2, at[1] + 3))
        self.assertTrue(wait_for(lit_up, 3), "sprite %d did not light up under the pointer" % n)
        self.press(*at)
        self.move(*REST)
        self.page_at_rest(n)
        # Every sprite has flown out of the view.
        self.assertEqual(self.sprites(read_ppm(self.shot())), {})

    def av_movie(self):
        # Château Noir's page, from its Xtras entry: close the other sections
        # first (from the top: each header moves up to its closed place).
        chateau = [n for n, f in enumerate(self.features) if f["title"] == "Château Noir"]
        self.assertTrue(chateau, "no Château Noir on the disc")
        n = chateau[0]
        self.assertIn(6, self.features[n]["offered"])
        for k in range(4):
            self.click_strip(self.header_tops(self.expanded)[k] + 8)
            self.expanded[k] = False
            self.assertTrue(wait_for(lambda: self.strip_shows(self.expanded), 3),
                            "the strip after closing %s" % SECTIONS[k])
        entry = self.header_tops(self.expanded)[4] + 20 + 11 * self.section(4).index(n)
        self.assertLess(entry + 13, 360, "Château Noir's entry is below the strip")
        # The sprite's page, still open, slides out and this one comes in.
        self.click_strip(entry + 4)
        page_x = self.page_at_rest(n)
        controls_y = 55 + 257 + 11
        pause = (VIEW[0] + page_x + 218 + 18, controls_y)
        ffw, rew = (VIEW[0] + page_x + 259 + 18, controls_y), (VIEW[0] + page_x + 176 + 18, controls_y)
        self.await_sound("the first track before the movie", pitch=TRACK1_HZ)
        before = self.shot()
        px, py = self.client(PANEL[0], PANEL[1])

        # The AV button: the movie plays in the panel, the music makes way.
        self.press(*self.action_button(n, 6))
        self.move(*REST)
        self.assertTrue(wait_for(self.panel_moves, FIRST_VIDEO_TIMEOUT), "no pictures in the panel")
        # The first picture coming up counts as a change: it has to go on.
        self.assertTrue(self.panel_moves(), "the movie stands on its first picture")
        self.assertTrue(wait_for(lambda: recent_sound(self.recording, 0.5)[0] > LOUD
                                 and not self.sound_is(pitch=TRACK1_HZ), 10),
                        "the movie's sound did not replace the music")
        self.no_error_box("starting the movie")
        # pause holds the picture and the sound.
        self.press(*pause)
        self.move(*REST)
        # A frame already on its way may still land; then the picture holds.
        self.assertTrue(wait_for(lambda: not self.panel_moves(), 5), "pause did not hold the picture")
        self.await_sound("silence while paused", silent=True, timeout=3)
        self.no_error_box("pausing the movie")
        # ffw steps on and plays: the picture changes.
        paused = self.shot()
        self.press(*ffw)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: self.x.crop_differs(paused, self.shot(), px, py, PANEL[2],
                                                             PANEL[3]), 3),
                        "ffw did not move the movie on")
        self.no_error_box("stepping the movie on")
        # rew stops it: the page shows where the panel was, the music comes back.
        self.press(*rew)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: not self.x.crop_differs(before, self.shot(), px, py,
                                                                 PANEL[2], PANEL[3]), 3),
                        "the panel is still shown after rew")
        self.await_sound("the music after the movie", pitch=TRACK1_HZ)
        # The page goes; the sprites come back.
        self.dismiss_page(n)

    def banner_click(self):
        # A slot whose possible entries are all web addresses: entry 1 to the
        # last but one when there are two or more, entry 1 otherwise.
        for k, (sx, sy) in enumerate(SLOTS):
            f = ControlFile(self.disc.path("Database/Control/gban%d.txt" % (k + 1)))
            count = max([m for m in range(len(f.lines) + 1) if f.has(b"*%d" % m)] + [0])
            picks = range(1, count) if count >= 2 else [1]
            targets = [f.lines[f.index(b"*%d" % m) + 2].decode("cp1252") for m in picks]
            if all(is_web(t) for t in targets):
                break
        else:
            self.fail("no banner opens only web addresses")
        w, h = SLOT_SIZE
        shot = self.shot()
        bar = self.x.mean(shot, self.main["x"] + 600, self.main["y"] + 445, 30, 30)
        self.assertNotEqual(self.x.mean(shot, self.main["x"] + sx, self.main["y"] + sy, w, h), bar,
                            "banner %d shows no picture" % (k + 1))
        calls = len(recorded_calls(self.log))
        self.click(sx + w // 2, sy + h // 2)
        self.move(*REST)
        self.assertTrue(wait_for(lambda: len(recorded_calls(self.log)) > calls, 5),
                        "the banner opened nothing")
        self.assertEqual(len(recorded_calls(self.log)), calls + 1)
        self.assertIn(recorded_calls(self.log)[-1], [[t] for t in targets])

    def settings_dialog(self):
        self.click(*CONFIG_LABEL)
        window = self.app.wait_window(SETTINGS, 5)
        self.assertIsNotNone(window, "no settings dialog")
        g = self.x.geometry(window)
        self.assertEqual((g["width"], g["height"]), (374, 193))
        self.assertTrue(self.x.stays_on_top(window))
        self.assertTrue(wait_for(lambda: self.x.framed(window), 5), "the window manager left the settings")
        at = lambda point: (g["x"] + point[0], g["y"] + point[1])

        self.x.click(*at(MUSIC_OFF))
        self.await_sound("silence after music off", silent=True, timeout=3)
        self.x.click(*at(SOMBER))
        self.await_sound("the second track", pitch=TRACK2_HZ)

        # The grid goes and comes back: the plain grey fill in between.
        self.assertLess(grey_share(self.x, self.main), 0.1, "no grid at the start")
        self.x.click(*at(REMOVE_BACKGROUND))
        self.assertTrue(wait_for(lambda: grey_share(self.x, self.main) > 0.5, 5), "the grid stays")
        self.x.click(*at(REMOVE_BACKGROUND))
        self.assertTrue(wait_for(lambda: grey_share(self.x, self.main) < 0.1, 5), "no grid again")

        # The music credits; closing them hides the settings as well.
        self.x.click(*at(MUSIC_CREDITS_BUTTON))
        tom = self.app.wait_window(MUSIC_CREDITS, 5)
        self.assertIsNotNone(tom, "no music credits")
        self.assertTrue(wait_for(lambda: self.x.outer_size(tom) == (358, 452), 3),
                        "music credits outer size %s" % (self.x.outer_size(tom),))
        self.x.close_window(tom)
        self.assertTrue(wait_for(lambda: not self.x.windows(MUSIC_CREDITS)
                                 and not self.x.windows(SETTINGS), 5), "the dialogs stayed")

    def credits_windows(self):
        picture = read_ppm(self.disc.path("Engine/Images/credits.bmp"))

        def open_credits():
            self.click(*CREDITS_LABEL)
            window = self.app.wait_window(CREDITS, 5)
            self.assertIsNotNone(window, "no credits window")
            g = self.x.geometry(window)
            self.assertEqual((g["width"], g["height"]), (320, 240))
            self.assertTrue(self.x.stays_on_top(window))
            self.assertTrue(wait_for(lambda: find_picture(read_ppm(self.shot()), picture,
                                                          (g["x"], g["y"], 320, 240)), 3),
                            "the credits picture is not shown")
            return g

        g = open_credits()
        # A right press on the upper area: the secret picture and caption.
        self.x.click(g["x"] + UPPER_AREA[0], g["y"] + UPPER_AREA[1], 3)
        self.assertTrue(wait_for(lambda: self.x.windows(SECRET), 5), "no secret caption")
        self.assertFalse(self.x.windows(CREDITS))
        self.assertTrue(wait_for(lambda: find_picture(read_ppm(self.shot()), picture,
                                                      (g["x"], g["y"], 320, 240)) is None, 3),
                        "the credits picture is still shown")
        # The close box brings the normal state back for the next showing.
        self.x.close_window(self.x.windows(SECRET)[0])
        self.assertTrue(wait_for(lambda: not self.x.windows(SECRET), 5))
        g = open_credits()
        # A press on the picture hides the window.
        self.x.click(g["x"] + PICTURE[0], g["y"] + PICTURE[1])
        self.assertTrue(wait_for(lambda: not self.x.windows(CREDITS), 5), "the credits stayed")

    def another_program_and_back(self):
        # Back to the main window as a user comes back to it, with a click on
        # the bottom bar beside the banners (where the window manager put the
        # focus when the credits went is its own business); then the pointer
        # left of the middle: the sprites drift.
        self.click(150, 465)
        self.assertTrue(wait_for(lambda: self.x.run(["xdotool", "getwindowfocus"]).strip()
                                 == str(self.main_window), 5),
                        "a click did not give the main window the focus")
        self.move(VIEW[0] + 100, 425)
        if not wait_for(lambda: not self.view_still(0.3), 10):
            report = ["active %s focus %s main %s pointer %s" % (
                self.x.run(["xdotool", "getactivewindow"]).strip(),
                self.x.run(["xdotool", "getwindowfocus"]).strip(), self.main_window,
                self.x.run(["xdotool", "getmouselocation"]).strip())]
            report.append(self.app.stop())
            self.fail("the view stands still while active\n" + "\n".join(report))
        self.other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another program"],
                                      env=self.x.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        other = wait_for(lambda: self.x.windows("xmessage"), 10)
        self.assertTrue(other, "no other program's window")
        self.x.run(["xdotool", "windowactivate", "--sync", str(other[0])], check=True)
        # Inactive: the view stands still, the music stops.
        self.assertTrue(wait_for(lambda: self.view_still(0.4), 3), "the view moves while inactive")
        self.await_sound("silence while inactive", silent=True, timeout=3)
        self.x.run(["xdotool", "windowactivate", "--sync", str(self.main_window)], check=True)
        self.assertTrue(wait_for(lambda: not self.view_still(0.3), 5), "the view did not move again")
        self.await_sound("the second track again", pitch=TRACK2_HZ)
        self.other.kill()
        self.other.wait()
        self.other = None
        self.move(*REST)

    def closing(self):
        self.x.close_window(self.main_window)
        self.assertTrue(wait_for(lambda: not self.app.running(), 5), "still running")
        self.assertEqual(self.app.proc.returncode, 0)
        self.assertEqual(self.x.all_windows(MAIN) + self.x.all_windows(SPLASH), [])
        # One run of the marker; two addresses opened; nothing written.
        with open(os.path.join(self.marks, "marker-ran")) as f:
            self.assertEqual(len(f.read().splitlines()), 1)
        self.assertEqual(len(recorded_calls(self.log)), 2)
        self.assertEqual(snapshot(self.disc.root), self.before["disc"], "the disc changed")
        # HOME: nothing but the caches the media and drawing libraries keep
        # there (GStreamer's plugin registry, compiled shaders).
        after = snapshot(self.user_home)
        written = sorted(p for p in after if after[p] != self.before["home"].get(p))
        self.assertEqual([p for p in written if p != ".cache" and not p.startswith(self.HOME_WRITES)],
                         [], "written in HOME")
        self.assertEqual(snapshot(self.runtime), self.before["runtime"], "the runtime folder changed")


if __name__ == "__main__":
    unittest.main()
