# SPDX-License-Identifier: GPL-2.0-or-later
"""Hostile discs: the real program on copies of the sample disc spoilt in one
way each (broken and huge pictures, odd bytes and keys in control files,
absurd numbers, special files where files should be, a 200 MB control file,
a launch list of 10 000 items, a video that is no video). Each disc is made
read-only and the program gets an empty HOME of its own. For each case: the
program starts, shows exactly the expected error texts (one box per failing
step), hands over, still answers a click on the tab strip, and writes
nothing, neither on the disc nor in HOME."""

import os
import re
import shutil
import struct
import tempfile
import time
import unittest

from boxes import Program, close_error_boxes
from harness import Disc, XSession, FIRST_VIDEO_TIMEOUT, SAMPLE_DISC, SPLASH, MAIN, ERROR_BOX, snapshot, wait_for

STRIP = (0, 80)
# The play control of a page at rest, in client coordinates.
PLAY = (121 + 33 + 219 + 18, 55 + 257 + 11)
CREDITS_LABEL = (20, 469)
CREDITS = "Halvorn Disc Credits"
CTR = "Engine/Control/Ctr.txt"
DEFAULT = "Engine/Control/Default.txt"


def read(disc, name):
    with open(disc.path(name), "rb") as f:
        return f.read()


def bmp_header(width, height, bits=24):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, 14 + len(info)) + info


def replace_value(disc, name, key, value):
    lines = read(disc, name).split(b"\r\n")
    lines[lines.index(key) + 1] = value
    disc.write(name, b"\r\n".join(lines))


def special(kind):
    def make(disc, name):
        path = disc.path(name)
        os.remove(path)
        if kind == "folder":
            os.mkdir(path)
        elif kind == "fifo":
            os.mkfifo(path)
        else:
            os.symlink(path + ".gone", path)
    return make


def every_name_upper(disc):
    for top in ("Engine", "Database"):
        for root, dirs, files in os.walk(disc.path(top), topdown=False):
            for name in files + dirs:
                os.rename(os.path.join(root, name), os.path.join(root, name.upper()))
    os.rename(disc.path("Engine"), disc.path("ENGINE"))
    os.rename(disc.path("Database"), disc.path("dAtAbAsE"))


def lone_crs(disc):
    controls = [os.path.join("Database/Control", n) for n in os.listdir(disc.path("Database/Control"))]
    for name in [CTR, DEFAULT] + controls:
        disc.write(name, read(disc, name).replace(b"\r\n", b"\r"))


def huge_control_file(disc):
    # The real keys, then 200 MB of nothing: a sparse file, read whole.
    with open(disc.path(CTR), "ab") as f:
        f.truncate(200 * 1024 * 1024)


def lying_wav(disc):
    data = read(disc, "Engine/Audio/Music/track1.wav")
    at = data.index(b"data")
    data = data[:4] + struct.pack("<I", 0xFFFFFFF0) + data[8:at + 4] + struct.pack("<I", 0x7FFFFFFF) + data[at + 8:]
    disc.write("Engine/Audio/Music/track1.wav", data)


def feature_without_keys(disc):
    disc.write("Database/Control/featur0.txt", b"*FeatureTitle\r\nBare\r\n")


def launch_list(count):
    items = ", ".join(f'"Item {i}", prog{i}' for i in range(count))
    return lambda disc: replace_value(disc, "Database/Control/featur0.txt", b"*Demo Path", items.encode())


def huge_banner_keys(disc):
    lines = [b"*1", b"Database\\Banners\\subscribe.gif", b"http://www.magazine.example/",
             b"*99999999999", b"a.gif", b"b", b"*2147483648", b"c.gif", b"d",
             b"*4294967297", b"e.gif", b"f", b"*2147483647", b"g.gif", b"h"]
    disc.write("Database/Control/gban1.txt", b"\r\n".join(lines) + b"\r\n")


def no_video(disc):
    # With an AV movie the page has video controls, whose play control starts
    # the feature's own video.
    replace_value(disc, "Database/Control/featur0.txt", b"*AVMoviePath", b"thunderkeel.avi")
    disc.write("Database/Video/thunderkeel.avi", bytes(i * 7919 % 251 for i in range(4096)))


def cut(name, keep):
    def make(disc):
        data = read(disc, name)
        disc.write(name, data[:keep(len(data))])
    return make


def sprites(value):
    return lambda disc: replace_value(disc, CTR, b"*spritecount", value)


def cannot_open(name):
    return "Cannot open file " + name + "."


GSTREAMER_CACHE = re.compile(r"\.cache(/gstreamer-1\.0(/registry\.[^/]+\.bin)?)?$")

def features_of_the_sample_disc():
    with open(os.path.join(SAMPLE_DISC, *CTR.split("/")), "rb") as f:
        lines = f.read().split(b"\r\n")
    return int(lines[lines.index(b"*spritecount") + 1])


# A count of 27 or more reads feature files up to the 27th: the first one the
# sample disc lacks cannot be opened.
FEATURES = features_of_the_sample_disc()
FIRST_MISSING = [cannot_open(f"database/control/featur{FEATURES}.txt")] if FEATURES < 27 else []

# name, how the disc is spoilt, error texts while it loads, what is done once
# the main window stands ("page": the first demo's page is opened; "launcher":
# its launcher comes up too and is closed again; "play": then its play control
# is pressed), error texts of that (None: at most one, any text).
CASES = [
    ("zero-length bitmap", cut("Engine/Images/botbar.bmp", lambda n: 0),
     [cannot_open("Engine\\Images\\botbar.bmp")], None, []),
    ("bitmap cut short", cut("Engine/Images/framebar.bmp", lambda n: n // 2),
     [cannot_open("Engine\\Images\\framebar.bmp")], None, []),
    ("bitmap header of 60000 x 60000",
     lambda d: d.write("Database/Images/ImageA0.bmp", bmp_header(60000, 60000) + b"\0" * 64),
     [cannot_open("Database\\Images\\ImageA0.bmp")], None, []),
    # Loaded when the page is chosen (the error ends that step: no launcher)
    # and again when it arrives: two steps.
    ("page picture cut short", cut("Database/Images/feat0.bmp", lambda n: n - 500),
     [], "page", [cannot_open("Database\\Images\\feat0.bmp")] * 2),
    ("lone CRs in the control files", lone_crs, [], "launcher", []),
    ("NUL after the keys", lambda d: d.write(CTR, read(d, CTR) + b"\0garbage\r\n*spritecount\r\n99\r\n"),
     [], None, []),
    ("NUL cutting the keys", lambda d: d.write(CTR, b"*spritecount\r\n14\r\n*xmethod\r\n-1\r\n\0" + read(d, CTR)),
     ["'*spritecount' is not a valid integer value."], None, []),
    ("key on the last line", lambda d: d.write(DEFAULT, b"*CDMUSIC\r\nyes\r\n*USEGRID"),
     ["List index out of bounds (3)"], None, []),
    ("spritecount 27", sprites(b"27"), FIRST_MISSING, None, []),
    ("spritecount 28", sprites(b"28"), FIRST_MISSING, None, []),
    ("spritecount $7fffffff", sprites(b"$7fffffff"), FIRST_MISSING, None, []),
    ("spritecount -5", sprites(b"-5"), [], None, []),
    ("spritecount 2147483648", sprites(b"2147483648"),
     ["'2147483648' is not a valid integer value."], None, []),
    ("feature file without its keys", feature_without_keys, [], "launcher", None),
    ("banner keys of huge numbers", huge_banner_keys, [], None, []),
    ("launch list of 10 000 items", launch_list(5000), [], "launcher", []),
    ("WAV with lying chunk sizes", lying_wav, [], None, []),
    ("video that is no video", no_video, [], "play", ["Could not determine type of stream."]),
    ("every name in upper case", every_name_upper, [], "launcher", []),
    ("folder as the disc control file", lambda d: special("folder")(d, CTR), [cannot_open("Engine\\Control\\Ctr.txt")], None, []),
    ("FIFO as the settings file", lambda d: special("fifo")(d, DEFAULT),
     [cannot_open("Engine\\Control\\Default.txt")], None, []),
    ("dangling link as a bitmap", lambda d: special("link")(d, "Engine/Images/botbar.bmp"),
     [cannot_open("Engine\\Images\\botbar.bmp")], None, []),
    ("FIFO as a banner file", lambda d: special("fifo")(d, "Database/Control/gban2.txt"),
     [cannot_open("Database\\Control\\gban2.txt")], None, []),
    ("200 MB control file", huge_control_file, [], None, []),
]


class HostileDiscTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def boxes(self, app, settle=0.5):
        """Texts of the error boxes shown until now, each box closed in turn;
        as many boxes must have been on screen as texts were shown."""
        closed = close_error_boxes(self.x, settle, app.pending)
        texts = app.error_texts()
        self.assertEqual(closed, len(texts), f"boxes on screen for {texts}")
        return texts

    def loading_boxes(self, app):
        """Error texts shown while the disc loads, until the main window
        exists."""
        self.assertTrue(wait_for(lambda: self.x.windows(SPLASH) or self.x.windows(ERROR_BOX), 20),
                        "no splash")
        closed = 0
        end = time.monotonic() + 30
        while time.monotonic() < end and app.running():
            closed += close_error_boxes(self.x, settle=0)
            if self.x.all_windows(MAIN) and not self.x.windows(ERROR_BOX):
                break
            time.sleep(0.1)
        closed += close_error_boxes(self.x, 0.5, app.pending)
        texts = app.error_texts()
        self.assertEqual(closed, len(texts), f"boxes on screen for {texts}")
        return texts

    def launchers(self):
        """The launcher window: it has no caption, the window system names it
        after the program."""
        out = self.x.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"])
        return [int(w) for w in out.split()
                if self.x.run(["xdotool", "getwindowname", w]).strip() == "qrax"]

    def answers(self, m, loaded):
        """A click is answered: on the tab strip when the disc loaded whole
        (Demos opens or closes), otherwise (the strip may have nothing to
        draw) on the credits label, whose window comes and is closed."""
        if loaded:
            return self.strip_answers(m)
        self.x.click(m["x"] + CREDITS_LABEL[0], m["y"] + CREDITS_LABEL[1])
        shown = wait_for(lambda: self.x.windows(CREDITS), 5)
        if shown:
            self.x.close_window(shown[0])
            wait_for(lambda: not self.x.windows(CREDITS), 5)
        return shown

    def strip_answers(self, m):
        shots = os.path.join(self.x.home, "s%d.png")
        before = self.x.screenshot(shots % 1)
        self.x.click(m["x"] + STRIP[0] + 40, m["y"] + STRIP[1] + 28)
        return wait_for(lambda: self.x.crop_differs(before, self.x.screenshot(shots % 2),
                                                    m["x"], m["y"] + STRIP[1], 121, 357), 5, 0.2)

    def run_case(self, spoil, loading, action, later):
        disc = Disc()
        home = tempfile.mkdtemp(prefix="qrax-home-")
        app = None
        try:
            spoil(disc)
            for folder, dirs, files in os.walk(disc.root):
                for name in dirs + files + [""]:
                    path = os.path.join(folder, name)
                    if not os.path.islink(path):
                        os.chmod(path, os.lstat(path).st_mode & ~0o222)
            before = snapshot(disc.root)
            # The program tells when the page opens and the launcher shows.
            app = Program(self.x, disc.root, {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                                              "QT_LOGGING_RULES": "qrax.page.debug=true;qrax.launcher.debug=true"})
            self.assertEqual(self.loading_boxes(app), loading)
            splash = self.x.windows(SPLASH)
            if splash:
                g = self.x.geometry(splash[0])
                # A click reaches the splash once its picture shows; the
                # splash's timer may hand over meanwhile.
                wait_for(lambda: not self.x.windows(SPLASH) or self.x.splash_drawn(g), 5)
                self.x.click(g["x"] + 320, g["y"] + 240)
            self.assertTrue(wait_for(self.x.handed_over, 12), "no hand-over")
            m = self.x.geometry(self.x.windows(MAIN)[0])
            self.assertTrue(self.answers(m, not loading), "no answer to a click")
            if action:
                # The first demo's entry: its page comes, then its launcher.
                self.x.click(m["x"] + STRIP[0] + 40, m["y"] + STRIP[1] + 44)
                # The page opens, then a box comes or the launcher shows.
                wait_for(lambda: "the page of" in app.output(), 10)
                wait_for(lambda: app.pending() or "shown over the page" in app.output(), 10)
                texts = self.boxes(app)
                if action in ("launcher", "play"):
                    self.assertTrue(wait_for(self.launchers, 5), "no launcher")
                    # The main window made active again closes the launcher.
                    for launcher in self.launchers():
                        self.x.run(["xdotool", "windowactivate", "--sync", str(launcher)])
                    self.x.run(["xdotool", "windowactivate", "--sync", str(self.x.windows(MAIN)[0])])
                    self.assertTrue(wait_for(lambda: not self.launchers(), 5), "the launcher stayed")
                if action == "play":
                    self.x.move(m["x"] + PLAY[0], m["y"] + PLAY[1])
                    time.sleep(0.3)
                    self.x.click(m["x"] + PLAY[0], m["y"] + PLAY[1])
                    # The video's box (a video that plays shows none: the
                    # wait then ends on its timeout).
                    wait_for(app.pending, FIRST_VIDEO_TIMEOUT)
                    texts += self.boxes(app)
                if later is None:
                    # Whatever the page makes of it, at most once.
                    self.assertLessEqual(len(texts), 1, texts)
                    self.assertTrue(all(texts), texts)
                else:
                    self.assertEqual(texts, later)
                self.assertTrue(self.strip_answers(m), "the tab strip did not answer after the page")
            # Time for a box too many to come.
            time.sleep(0.5)
            self.assertEqual(self.x.windows(ERROR_BOX), [], "an error box too many")
            self.assertEqual(app.error_texts(), [], "an error box too many")
            self.assertTrue(app.running(), "the program ended")
            self.assertEqual(snapshot(disc.root), before, "the disc changed")
            # GStreamer, once it plays a video, keeps its plugin registry in
            # the user's cache as every GStreamer program does: that file
            # (and its folders) is the library's, nothing else may appear.
            written = {p for p in snapshot(home) if not GSTREAMER_CACHE.match(p)}
            self.assertEqual(written, set(), "something was written in HOME")
        finally:
            if app:
                app.stop()
            close_error_boxes(self.x, settle=0)
            for folder, dirs, files in os.walk(disc.root):
                for name in dirs + [""]:
                    os.chmod(os.path.join(folder, name), 0o755)
            disc.close()
            shutil.rmtree(home, ignore_errors=True)

    def test_hostile_discs(self):
        only = os.environ.get("QRAX_HOSTILE_CASE")
        for name, spoil, loading, action, later in CASES:
            if only and only not in name:
                continue
            with self.subTest(name):
                self.run_case(spoil, loading, action, later)


if __name__ == "__main__":
    unittest.main()
