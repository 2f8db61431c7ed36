"""End-to-end harness: a private X server (Xvfb) with openbox, the real qrax
binary started in a fixture disc, real X input through xdotool, window
geometry through xwininfo and screenshots through ImageMagick's import."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.environ.get("QRAX_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BUILD_DIR = os.environ.get("QRAX_BUILD_DIR", os.path.join(SOURCE_DIR, "build", "dev"))
QRAX_BIN = os.environ.get("QRAX_BIN", os.path.join(BUILD_DIR, "src", "qrax"))
SAMPLE_DISC = os.environ.get("QRAX_SAMPLE_DISC", os.path.join(BUILD_DIR, "disc"))


def wait_for(predicate, timeout=10.0, interval=0.05):
    """Polls predicate until it returns a true value; returns it or None."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(interval)


class XSession:
    """Xvfb on a free display number plus the openbox window manager."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.home = tempfile.mkdtemp(prefix="qrax-x-")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.update({"DISPLAY": self.display, "HOME": self.home, "XDG_RUNTIME_DIR": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config")})
        os.chmod(self.home, 0o700)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).find("window id") >= 0, 10)

    def run(self, args, check=False):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args}: {result.stderr}")
        return result.stdout

    def close(self):
        for proc in (self.wm, self.xvfb):
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(self.home, ignore_errors=True)

    # --- windows ---
    def windows(self, name):
        """Visible windows whose title is exactly name."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$"])
        return [int(w) for w in out.split()]

    def all_windows(self, name):
        out = self.run(["xdotool", "search", "--name", "^" + re.escape(name) + "$"])
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """Client area (x, y, width, height) in root coordinates and map state."""
        out = self.run(["xwininfo", "-id", str(window)])
        def field(label):
            m = re.search(label + r":\s+(-?\d+)", out)
            return int(m.group(1)) if m else None
        state = re.search(r"Map State:\s+(\w+)", out)
        return {"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y"),
                "width": field("Width"), "height": field("Height"),
                "mapped": bool(state and state.group(1) == "IsViewable")}

    # --- input ---
    def move(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)], check=True)

    def click(self, x, y, button=1):
        self.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(0.05)
        self.run(["xdotool", "click", str(button)], check=True)

    def key(self, window, keys):
        self.run(["xdotool", "windowactivate", "--sync", str(window)])
        self.run(["xdotool", "key", "--clearmodifiers", keys], check=True)

    def close_window(self, window):
        """Asks the window manager to close the window (as its close box does)."""
        self.key(window, "alt+F4")

    # --- pixels ---
    def screenshot(self, path):
        self.run(["import", "-window", "root", path], check=True)
        return path

    def pixel(self, png, x, y):
        out = subprocess.run(["convert", png, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"],
                             capture_output=True, text=True).stdout
        nums = [int(float(v)) for v in re.findall(r"[\d.]+", out)[:3]]
        return tuple(nums)

    def mean(self, png, x, y, w, h):
        """Average colour of a rectangle of a screenshot."""
        out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-scale", "1x1!",
                              "-format", "%[pixel:p{0,0}]", "info:"], capture_output=True, text=True).stdout
        return tuple(int(float(v)) for v in re.findall(r"[\d.]+", out)[:3])

    def crop_differs(self, png_a, png_b, x, y, w, h):
        """True when the two screenshots differ inside the rectangle."""
        out = subprocess.run(["compare", "-metric", "AE", "-extract", f"{w}x{h}+{x}+{y}", png_a, png_b, "null:"],
                             capture_output=True, text=True)
        m = re.match(r"\s*([\d.e+]+)", out.stderr)
        return bool(m) and float(m.group(1)) > 0


class Disc:
    """A copy of the sample disc in a temporary folder, to change freely."""

    def __init__(self, source=SAMPLE_DISC):
        self.root = tempfile.mkdtemp(prefix="qrax-disc-")
        shutil.copytree(source, self.root, dirs_exist_ok=True)

    def path(self, name):
        return os.path.join(self.root, *name.replace("\\", "/").split("/"))

    def write(self, name, data):
        p = self.path(name)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("cp1252"))

    def remove(self, name):
        os.remove(self.path(name))

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class App:
    """The real qrax binary running on a disc inside an XSession."""

    def __init__(self, session, disc, extra_env=None):
        self.session = session
        env = dict(session.env)
        if extra_env:
            env.update(extra_env)
        self.proc = subprocess.Popen([QRAX_BIN, disc.root], env=env, cwd=disc.root,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def running(self):
        return self.proc.poll() is None

    def wait_window(self, name, timeout=10):
        found = wait_for(lambda: self.session.windows(name), timeout)
        return found[0] if found else None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return self.proc.stdout.read().decode(errors="replace") if self.proc.stdout else ""


class E2ETest(unittest.TestCase):
    """Base class: one X session per test, a fresh copy of the sample disc."""

    def setUp(self):
        self.x = XSession()
        self.disc = Disc()
        self.app = None

    def start(self, extra_env=None):
        self.app = App(self.x, self.disc, extra_env)
        return self.app

    def open_main_window(self, extra_env=None):
        """Starts the program and hands over from the splash: a click on it,
        or on a busy machine (the click may come before the splash takes
        clicks) its timer. Returns the main window's client geometry."""
        app = self.start(extra_env)
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash, "no splash window")
        g = self.x.geometry(splash)
        time.sleep(0.5)
        self.x.click(g["x"] + 320, g["y"] + 240)
        self.assertTrue(wait_for(lambda: not self.x.windows(SPLASH) and self.x.windows(MAIN), 12),
                        "no hand-over")
        return self.x.geometry(self.x.windows(MAIN)[0])

    def tearDown(self):
        if self.app:
            self.app.stop()
        self.x.close()
        self.disc.close()


SPLASH = "Loading... please wait."
MAIN = "QRAX: The Disc 2.99 - Disc 2"
ERROR_BOX = "QRAX: The Disc 2.99"
