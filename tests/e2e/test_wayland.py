# SPDX-License-Identifier: GPL-2.0-or-later
"""A Wayland desktop: weston (headless, with XWayland). With no platform
chosen, the program goes through XWayland, where a window manager may honour
the places the program gives its windows (a Wayland client has no say): the
splash shows as an X window. A platform the user chose
(QT_QPA_PLATFORM=wayland) is kept. No input is sent: the headless XWayland
of weston 10 ends on synthetic input."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import MAIN, QRAX_BIN, SPLASH, Disc, wait_for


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
        self.weston.terminate()
        try:
            self.weston.wait(10)
        except subprocess.TimeoutExpired:
            self.weston.kill()
            self.weston.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class WaylandTest(unittest.TestCase):

    def setUp(self):
        self.session = WestonSession()
        self.disc = Disc()
        self.proc = None

    def tearDown(self):
        try:
            if self.proc and self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(5)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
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

    def test_a_chosen_platform_is_kept(self):
        self.start({"QT_QPA_PLATFORM": "wayland"})
        # A Wayland client: no X window of the program appears, and it runs.
        self.assertFalse(wait_for(lambda: self.session.windows(SPLASH), 8),
                         "the program went through XWayland though Wayland was chosen")
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main()
