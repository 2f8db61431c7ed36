# SPDX-License-Identifier: GPL-2.0-or-later
"""A Wayland desktop: weston (headless, with XWayland). With no platform
chosen, the program goes through XWayland, where a window manager may honour
the places the program gives its windows (a Wayland client has no say): the
splash shows as an X window. A platform the user chose
(QT_QPA_PLATFORM=wayland) is kept. Clicks are X events sent to the window
(the headless XWayland of weston 10 ends on XTEST input)."""

import ctypes
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import MAIN, QRAX_BIN, SPLASH, Disc, _xlib, read_ppm, stop, wait_for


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
             "--width=1280", "--height=1024", f"--log={self.log}"],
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

    def test_a_demo_opens_its_launcher(self):
        """The splash hands over on a click, the strip opens Demos and its
        first entry, and the launcher shows with the feature picture's size.
        (Where: weston 10 puts an undecorated tool window at 32,32 whatever
        it asks for; window managers of X desktops and of GNOME and KDE on
        Wayland honour it.)"""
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
        # "Demos" (strip y 20..36), then its first entry (y 39..50).
        send_click(display, main, 40, 80 + 28)

        def launcher():
            out = self.session.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"])
            return [int(w) for w in out.split()
                    if self.session.run(["xdotool", "getwindowname", w]).strip() == "qrax"]
        # The entry is there once Demos has opened; a click before that, or
        # on the entry's page while it opens, changes nothing.
        found = wait_for(lambda: launcher() or send_click(display, main, 40, 80 + 44), 15, 1.0)
        self.assertTrue(found, "no launcher window")
        width, height = read_ppm(self.disc.path("Database/Images/feat0.bmp"))[:2]
        self.assertEqual(self.session.geometry(found[0])[2:], (width, height))
        self.assertIsNone(self.proc.poll())

    def test_a_chosen_platform_is_kept(self):
        self.start({"QT_QPA_PLATFORM": "wayland"})
        # A Wayland client: no X window of the program appears, and it runs.
        self.assertFalse(wait_for(lambda: self.session.windows(SPLASH), 8),
                         "the program went through XWayland though Wayland was chosen")
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main()
