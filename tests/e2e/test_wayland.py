# SPDX-License-Identifier: GPL-2.0-or-later
"""A Wayland desktop: weston (headless, with XWayland). With no platform
chosen, the program goes through XWayland, where a window manager may honour
the places the program gives its windows (a Wayland client has no say): the
splash shows as an X window, and the launcher stands over the feature picture
on the compositor's own screen. A platform the user chose
(QT_QPA_PLATFORM=wayland) is kept. Clicks are X events sent to the window
(the headless XWayland of weston 10 ends on XTEST input)."""

import ctypes
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import MAIN, QRAX_BIN, SPLASH, Disc, _xlib, find_picture, read_ppm, stop, wait_for


class _XButtonEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int),
                ("y", ctypes.c_int), ("x_root", ctypes.c_int), ("y_root", ctypes.c_int),
                ("state", ctypes.c_uint), ("button", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class _XPointerEvent(ctypes.Union):
    _fields_ = [("button", _XButtonEvent), ("pad", ctypes.c_long * 24)]


def send_click(display, window, x, y):
    """A move to (x, y) of the window's client area and a press and release
    of the first button there, sent to the window as X events."""
    xlib = _xlib()
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    d = xlib.XOpenDisplay(display.encode())
    if not d:
        raise AssertionError(f"cannot open display {display}")
    try:
        # MotionNotify, ButtonPress, ButtonRelease and their event masks.
        for kind, mask in ((6, 1 << 6), (4, 1 << 2), (5, 1 << 3)):
            event = _XPointerEvent()
            b = event.button
            b.type, b.window, b.root = kind, window, xlib.XDefaultRootWindow(d)
            b.x, b.y, b.same_screen = x, y, 1
            b.button = 0 if kind == 6 else 1
            b.state = 0x100 if kind == 5 else 0  # Button1Mask while it is down
            xlib.XSendEvent(d, window, 1, mask, ctypes.byref(event))
            xlib.XSync(d, 0)
    finally:
        xlib.XCloseDisplay(d)


def crop(picture, width, height):
    """The top-left width x height pixels of a picture (width, height, RGB)."""
    w, _, px = picture
    return width, height, b"".join(px[y * w * 3:(y * w + width) * 3] for y in range(height))


def orange_pixels(screen, x0, y0, width, height):
    """How many pixels of that part of the screen are the launcher buttons'
    orange caption colour (255, 128, 0), give or take the text's edges."""
    w, _, px = screen
    count = 0
    for y in range(y0, y0 + height):
        row = px[(y * w + x0) * 3:(y * w + x0 + width) * 3]
        count += sum(1 for i in range(0, len(row), 3)
                     if row[i] > 230 and 100 < row[i + 1] < 160 and row[i + 2] < 40)
    return count


class WestonSession:
    """A headless weston with XWayland, on a socket of its own."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="qrax-weston-")
        os.chmod(self.home, 0o700)
        self.log = os.path.join(self.home, "weston.log")
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("DISPLAY", None)
        self.env.update({"XDG_RUNTIME_DIR": self.home, "HOME": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "WAYLAND_DISPLAY": "qrax-wayland"})
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", "--socket=qrax-wayland",
             "--width=1280", "--height=1024", f"--log={self.log}",
             # Drawn, and with the screenshooter (a debugging protocol).
             "--use-pixman", "--debug"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def x_display():
            if not os.path.exists(self.log):
                return None
            with open(self.log) as f:
                m = re.search(r"xserver listening on display (:\d+)", f.read())
            return m.group(1) if m else None
        display = wait_for(x_display, 30)
        if not display:
            self.close()
            raise RuntimeError("weston started no XWayland")
        self.env["DISPLAY"] = display

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def windows(self, name):
        """The visible X windows (through XWayland) of that name."""
        return [int(w) for w in self.run(["xdotool", "search", "--onlyvisible", "--name",
                                          "^" + re.escape(name) + "$"]).split()]

    def geometry(self, window):
        out = self.run(["xwininfo", "-id", str(window)])
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def screenshot(self):
        """What weston shows on its screen: (width, height, RGB bytes)."""
        folder = tempfile.mkdtemp(dir=self.home)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True,
                       capture_output=True)
        shots = os.listdir(folder)
        if len(shots) != 1:
            raise AssertionError(f"weston-screenshooter wrote {shots}")
        return read_ppm(os.path.join(folder, shots[0]))

    def close(self):
        stop(self.weston)
        shutil.rmtree(self.home, ignore_errors=True)


class WaylandTest(unittest.TestCase):

    def setUp(self):
        self.session = WestonSession()
        self.disc = Disc()
        self.proc = None

    def tearDown(self):
        try:
            if self.proc:
                stop(self.proc)
        finally:
            self.session.close()
            self.disc.close()

    def start(self, env=None):
        self.proc = subprocess.Popen([QRAX_BIN, self.disc.root], env=dict(self.session.env, **(env or {})),
                                     cwd=self.disc.root, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def test_with_no_platform_chosen_the_windows_go_through_xwayland(self):
        self.start()
        splash = wait_for(lambda: self.session.windows(SPLASH), 20)
        self.assertTrue(splash, "no splash on XWayland")
        self.assertEqual(self.session.geometry(splash[0])[2:], (639, 482))
        self.assertTrue(wait_for(lambda: self.session.windows(MAIN), 20), "no main window")
        self.assertIsNone(self.proc.poll())

    def test_a_demo_opens_its_launcher_over_the_feature_picture(self):
        """The splash hands over on a click, the strip opens Demos and its
        first entry, and the launcher shows over the feature picture of the
        page, with its size, where weston shows the main window. (Weston 10's
        window manager puts a managed window where it likes, and tells Qt an
        old place of the main window.)"""
        self.start()
        display = self.session.env["DISPLAY"]
        splash = wait_for(lambda: self.session.windows(SPLASH), 20)
        self.assertTrue(splash, "no splash on XWayland")
        # The splash takes clicks once it is shown: click until it hands over.
        handed = wait_for(lambda: (send_click(display, splash[0], 320, 240),
                                   self.session.windows(MAIN) and
                                   not self.session.windows(SPLASH))[1], 20, 0.5)
        self.assertTrue(handed, "the splash did not hand over")
        main = self.session.windows(MAIN)[0]

        def strip_row(y):
            """Row y of the strip (the main window's x 0..120) as the X
            server has the window."""
            path = os.path.join(self.session.home, "main.ppm")
            self.session.run(["import", "-window", str(main), path])
            w, _, px = read_ppm(path)
            return px[(80 + y) * w * 3:((80 + y) * w + 121) * 3]

        # "Demos" (strip y 20..36) once the strip is drawn (a click on rows
        # not drawn yet does nothing), then its first entry (y 39..50) once
        # Demos has opened: clicked once, since a click on the entry while
        # its page opens opens the page again.
        def drawn():
            row = strip_row(28)
            return len({row[i:i + 3] for i in range(0, len(row), 3)}) > 1
        self.assertTrue(wait_for(drawn, 15, 0.3), "the strip was never drawn")
        closed = strip_row(44)
        send_click(display, main, 40, 80 + 28)
        self.assertTrue(wait_for(lambda: strip_row(44) != closed, 10, 0.3), "Demos did not open")
        send_click(display, main, 40, 80 + 44)

        def launcher():
            out = self.session.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"])
            return [int(w) for w in out.split()
                    if self.session.run(["xdotool", "getwindowname", w]).strip() == "qrax"]
        found = wait_for(launcher, 15, 0.3)
        self.assertTrue(found, "no launcher window")
        picture = read_ppm(self.disc.path("Database/Images/feat0.bmp"))
        geometry = self.session.geometry(found[0])
        self.assertEqual(geometry[2:], picture[:2])

        # On weston's screen: the main window's client area starts with the
        # top of the left bar; the launcher, whose first 32 rows are the
        # feature picture's (its first button starts below), stands where
        # the page draws that picture: 8 px right of the page's x (30..33)
        # in the view at x 121, and 55 + 7 px down. The view draws the same
        # picture underneath: the first button's orange caption tells the
        # launcher.
        left_bar = crop(read_ppm(self.disc.path("Engine/Images/leftbar.bmp")), 100, 20)
        top_rows = crop(picture, picture[0], 32)

        def placed():
            screen = self.session.screenshot()
            origin = find_picture(screen, left_bar, (0, 0, screen[0], screen[1]))
            if not origin:
                return None
            area = (origin[0] + 121 + 8 + 30, origin[1] + 55 + 7, picture[0] + 3, 32)
            at = find_picture(screen, top_rows, area)
            if not at or orange_pixels(screen, at[0], at[1] + 32, picture[0], 57) < 50:
                return None
            return at
        at = wait_for(placed, 10, 0.5)
        self.assertTrue(at, "the launcher is not over the feature picture on weston's screen")
        # The X server has it where weston shows it.
        self.assertEqual(geometry[:2], at)

        # A press on the main window outside the view (the strip below its
        # headers) closes it, as the main window's activation does.
        send_click(display, main, 60, 380)
        self.assertTrue(wait_for(lambda: not launcher(), 5), "the launcher stayed open")
        self.assertIsNone(self.proc.poll())

    def test_a_chosen_platform_is_kept(self):
        self.start({"QT_QPA_PLATFORM": "wayland"})
        # A Wayland client: no X window of the program appears, and it runs.
        self.assertFalse(wait_for(lambda: self.session.windows(SPLASH), 8),
                         "the program went through XWayland though Wayland was chosen")
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main()
