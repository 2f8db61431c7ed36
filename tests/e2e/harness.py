# SPDX-License-Identifier: GPL-2.0-or-later
"""End-to-end harness: a private X server (Xvfb) with openbox, the real qrax
binary started in a fixture disc, real X input through xdotool, window
geometry through xwininfo and screenshots through ImageMagick's import."""

import ctypes
import ctypes.util
import os
import re
import shutil
import stat
import struct
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.environ.get("QRAX_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BUILD_DIR = os.environ.get("QRAX_BUILD_DIR", os.path.join(SOURCE_DIR, "build", "dev"))
QRAX_BIN = os.environ.get("QRAX_BIN", os.path.join(BUILD_DIR, "src", "qrax"))
SAMPLE_DISC = os.environ.get("QRAX_SAMPLE_DISC", os.path.join(BUILD_DIR, "disc"))


# How long the first video of a run may take to show: in a fresh HOME the media
# library first builds its plugin registry, which on a busy machine takes
# seconds.
FIRST_VIDEO_TIMEOUT = 30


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



def stop(process, timeout=5):
    """Ends a process, politely first: killed when it has not ended within
    timeout seconds of being asked."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def log_lines(path):
    """The lines a recording helper wrote into its log; none before it
    first wrote."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


# --- pictures ---

def read_ppm(path):
    """Width, height and RGB bytes of a picture, through ImageMagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos:pos + w * h * 3]


def splash_picture_shown(session, png, g):
    """The top of the splash picture is a dark blue night sky."""
    r, _, b = session.mean(png, g["x"] + 250, g["y"] + 10, 100, 20)
    return r < 60 and b > r + 10


# The page's text box in the main window's client area: x, y, width, height.
TEXT_BOX = (121, 359, 519, 81)


def text_box_shown(screen, origin):
    """True when the text box (client area at origin on screen) shows its dark
    grey with white text on it."""
    w, _, px = screen
    ox, oy = origin
    x0, y0, tw, th = TEXT_BOX
    grey = white = 0
    for y in range(oy + y0, oy + y0 + th):
        for x in range(ox + x0, ox + x0 + tw, 2):
            p = px[(y * w + x) * 3:(y * w + x) * 3 + 3]
            if p == b"\x4a\x4a\x4a":
                grey += 1
            elif min(p) > 200:
                white += 1
    return grey > tw * th // 4 and white > 50


def find_picture(screen, picture, area):
    """Top-left corner (root coordinates) of picture inside area of screen, or None."""
    sw, _, spx = screen
    pw, ph, ppx = picture
    ax, ay, aw, ah = area
    first_row = ppx[0:pw * 3]
    for y in range(ay, ay + ah - ph + 1):
        row = spx[(y * sw + ax) * 3:(y * sw + ax + aw) * 3]
        at = row.find(first_row)
        while at >= 0:
            if at % 3 == 0:
                x = ax + at // 3
                if all(spx[((y + r) * sw + x) * 3:((y + r) * sw + x + pw) * 3] ==
                       ppx[r * pw * 3:(r + 1) * pw * 3] for r in range(ph)):
                    return x, y
            at = row.find(first_row, at + 1)
    return None


BLACK, FUCHSIA, WHITE = b"\0\0\0", b"\xff\0\xff", b"\xff\xff\xff"


def key_free_run(picture, keys=(BLACK, FUCHSIA)):
    """The longest run of the picture's middle row without a key colour, as
    (offset, bytes): what stays of the picture wherever it is drawn keyed."""
    w, h, px = picture
    row = px[(h // 2) * w * 3:(h // 2 + 1) * w * 3]
    best = (0, 0)
    start = 0
    for x in range(w + 1):
        key = x == w or row[x * 3:x * 3 + 3] in keys
        if key:
            if x - start > best[1] - best[0]:
                best = (start, x)
            start = x + 1
    return best[0], row[best[0] * 3:best[1] * 3]


def screen_row(screen, x, y, w):
    """w pixels of a screenshot's row y from x, as RGB bytes."""
    sw, _, px = screen
    return px[(y * sw + x) * 3:(y * sw + x + w) * 3]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _xlib():
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class PointerDevice:
    """The pointer driven through the XTEST extension: moves and buttons
    are input events, as a mouse's are.

    The window manager holds a press on a window (its click-to-focus grab)
    until it has seen it; while it is busy, the press and the release wait
    in the X server, but a move made meanwhile does not, and the release
    then lands where the pointer went: a click on a control becomes a press
    there and a release elsewhere, which is no click. So a click ends once
    the X server has delivered it: the button shows as up again."""

    def __init__(self, display):
        self.display = display
        self.x = _xlib()
        self.tst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.tst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_int, ctypes.c_ulong]
        self.tst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                  ctypes.c_ulong]

    def buttons_down(self):
        """The buttons the X server has as held (its pointer's mask)."""
        d = self.x.XOpenDisplay(self.display.encode())
        if not d:
            raise AssertionError(f"cannot open display {self.display}")
        try:
            self.x.XDefaultRootWindow.restype = ctypes.c_ulong
            self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            self.x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
            windows = [ctypes.c_ulong() for _ in range(2)]
            places = [ctypes.c_int() for _ in range(4)]
            mask = ctypes.c_uint()
            self.x.XQueryPointer(d, self.x.XDefaultRootWindow(d),
                                 *[ctypes.byref(v) for v in windows + places], ctypes.byref(mask))
            return [b for b in range(1, 6) if mask.value & (1 << (7 + b))]
        finally:
            self.x.XCloseDisplay(d)

    def click(self, button):
        self.send(("button", button, True), ("button", button, False))
        if not wait_for(lambda: button not in self.buttons_down(), 30):
            raise AssertionError(f"the X server never delivered the click of button {button}")

    def send(self, *events):
        """events: ("move", x, y) or ("button", number, pressed)."""
        d = self.x.XOpenDisplay(self.display.encode())
        if not d:
            raise AssertionError(f"cannot open display {self.display}")
        try:
            for event in events:
                if event[0] == "move":
                    self.tst.XTestFakeMotionEvent(d, -1, event[1], event[2], 0)
                else:
                    self.tst.XTestFakeButtonEvent(d, event[1], 1 if event[2] else 0, 0)
            self.x.XSync(d, 0)
        finally:
            self.x.XCloseDisplay(d)


def send_delete_window(display, window):
    """Sends the window the WM_DELETE_WINDOW message of the WM_PROTOCOLS
    protocol, which a window manager sends when the window's close box is
    pressed."""
    x = _xlib()
    d = x.XOpenDisplay(display.encode())
    if not d:
        raise AssertionError(f"cannot open display {display}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x.XSendEvent(d, int(window), 0, 0, ctypes.byref(event))
        x.XSync(d, 0)
    finally:
        x.XCloseDisplay(d)


class XSession:
    """Xvfb on a free display number plus the openbox window manager."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.home = tempfile.mkdtemp(prefix="qrax-x-")
        read_fd, write_fd = os.pipe()
        xvfb_log = os.path.join(self.home, "xvfb.log")
        # -noreset: by default the server resets when its last client leaves
        # and drops whoever connected meanwhile (the readiness probe below
        # leaving just as the window manager connects).
        with open(xvfb_log, "w") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_fd,), stdout=log, stderr=subprocess.STDOUT)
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
        # The window manager gives up at once when the display refuses it:
        # it starts once a client has been let in.
        def server_answers():
            return subprocess.run(["xprop", "-root", "-len", "0", "_NET_SUPPORTING_WM_CHECK"],
                                  env=self.env, capture_output=True).returncode == 0
        server_ready = wait_for(server_answers, 10)
        wm_log = os.path.join(self.home, "openbox.log")
        with open(wm_log, "w") as log:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=log, stderr=subprocess.STDOUT)
        # Openbox announces itself before it has read its configuration and
        # theme, and a window mapped while it starts may stay unmapped: a
        # probe window it has shown tells that it handles windows (a probe
        # left unmapped is followed by another). Slow under load.
        def manages_windows():
            if not wait_for(lambda: self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).find("window id") >= 0,
                            30):
                return False
            end = time.monotonic() + 60
            while time.monotonic() < end:
                probe_log = os.path.join(self.home, "probe.log")
                with open(probe_log, "w") as log:
                    probe = subprocess.Popen(["xmessage", "-name", "qrax-wm-probe", "-geometry", "+0+0", "probe"],
                                             env=self.env, stdout=log, stderr=subprocess.STDOUT)
                try:
                    if wait_for(lambda: self.run(["xdotool", "search", "--onlyvisible", "--classname",
                                                  "qrax-wm-probe"]).strip(), 5):
                        return True
                finally:
                    self.probe_status = probe.poll()
                    stop(probe)
                    with open(probe_log) as log:
                        self.probe_said = log.read()
            return False
        self.probe_status, self.probe_said = None, ""
        if not manages_windows():
            with open(wm_log) as log:
                said = log.read()
            with open(xvfb_log) as log:
                server_said = log.read()
            status, server_status = self.wm.poll(), self.xvfb.poll()
            socket = "/tmp/.X11-unix/X" + self.display.lstrip(":")
            server_said += "(socket %s %s)" % (socket, "exists" if os.path.exists(socket) else "is missing")
            self.close()
            raise RuntimeError("the window manager did not start on display %r (exit status %s): %s\n"
                               "Xvfb (exit status %s, %s) said: %s\n"
                               "the probe window (exit status %s) said: %s"
                               % (self.display, status, said, server_status,
                                  "answered a client" if server_ready else "let no client in",
                                  server_said, self.probe_status, self.probe_said))

    def run(self, args, check=False):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args}: {result.stderr}")
        return result.stdout

    def close(self):
        # Each process has ended before the next session starts: an X server
        # still shutting down removes its socket, which a new server may by
        # then have made under the same display number.
        for proc in (self.wm, self.xvfb):
            stop(proc, 20)
        shutil.rmtree(self.home, ignore_errors=True)

    # --- windows ---
    def windows(self, name):
        """Visible windows whose title is exactly name."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$"])
        return [int(w) for w in out.split()]

    def all_windows(self, name):
        out = self.run(["xdotool", "search", "--name", "^" + re.escape(name) + "$"])
        return [int(w) for w in out.split()]

    def root_windows(self, name):
        """The windows a property of the root window names (the window
        manager's _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW)."""
        out = self.run(["xprop", "-root", "-notype", name])
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out.partition("#")[2])]

    def handed_over(self):
        """True once the splash has handed over to the main window as the
        window manager shows it: the splash no longer managed (a splash the
        program has hidden keeps its frame, with the splash's last picture
        in it, over the main window until the window manager has caught up,
        and a click there is lost) and the main window visible."""
        main = self.windows(MAIN)
        if not main or self.windows(SPLASH):
            return False
        managed = self.root_windows("_NET_CLIENT_LIST")
        return not any(w in managed for w in self.all_windows(SPLASH))

    def outer_size(self, window):
        """Width and height of a window with its window manager's frame."""
        g = self.geometry(window)
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = [int(v) for v in re.findall(r"\d+", out.split("=")[1])]
        return g["width"] + left + right, g["height"] + top + bottom

    def stays_on_top(self, window):
        return "_NET_WM_STATE_ABOVE" in self.run(["xprop", "-id", str(window), "_NET_WM_STATE"])

    def framed(self, window):
        """True once the window manager has taken the window in and framed
        it: it then stands where it stays, and a click on it reaches it."""
        if int(window) not in self.root_windows("_NET_CLIENT_LIST"):
            return False
        return "=" in self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])

    def splash_drawn(self, g):
        """True once the splash (client geometry g) shows its picture on the
        screen: from then on a click on it reaches the picture, which hands
        over."""
        return splash_picture_shown(self, self.screenshot(os.path.join(self.home, "splash.png")), g)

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
        PointerDevice(self.display).send(("move", x, y))

    def click(self, x, y, button=1):
        """A click at a place of the screen, returned once the X server has
        delivered it."""
        pointer = PointerDevice(self.display)
        pointer.send(("move", x, y))
        time.sleep(0.05)
        pointer.click(button)

    def click_here(self, button=1):
        """A click where the pointer is."""
        PointerDevice(self.display).click(button)

    def key(self, window, keys):
        """Types keys into the window, once the window manager has made it the
        active window (keys typed before would reach another window)."""
        self.run(["xdotool", "windowactivate", "--sync", str(window)])
        active = wait_for(lambda: self.run(["xdotool", "getactivewindow"]).strip() == str(window), 5)
        if not active:
            raise AssertionError(f"window {window} did not become active for the keys {keys}")
        self.run(["xdotool", "key", "--clearmodifiers", keys], check=True)

    def close_window(self, window):
        """Asks the window to close, as the window manager does when its close
        box is pressed: a WM_DELETE_WINDOW message sent to it straight, not
        through a key binding of the window manager (a key typed while it is
        busy was seen to reach nothing)."""
        send_delete_window(self.display, window)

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

    def __init__(self, session, disc, extra_env=None, image=None, options=()):
        """On the disc folder, or with `image` on that image file (started
        in HOME); `options` come before the disc."""
        env = dict(session.env)
        if extra_env:
            env.update(extra_env)
        if image:
            self.launch(session, [QRAX_BIN, *options, image], env, session.home)
        else:
            self.launch(session, [QRAX_BIN, *options, disc.root], env, disc.root)

    def launch(self, session, args, env, cwd):
        # The output goes to a file, not a pipe: a program the qrax started
        # (an opener, an emulator) inherits it and may outlive qrax, and a
        # pipe would then never reach its end.
        self.session = session
        self.output = tempfile.TemporaryFile(prefix="qrax-output-")
        # The program writes through a description of its own that appends:
        # reading from the start (said()) moves this one's offset only, so
        # that no line is written over one not yet read.
        with open(f"/proc/self/fd/{self.output.fileno()}", "ab") as appending:
            self.proc = subprocess.Popen(args, env=env, cwd=cwd, stdout=appending,
                                         stderr=subprocess.STDOUT)

    def running(self):
        return self.proc.poll() is None

    def said(self):
        """What the program has printed so far."""
        if self.output.closed:
            return ""
        self.output.seek(0)
        return self.output.read().decode(errors="replace")

    def wait_window(self, name, timeout=10):
        found = wait_for(lambda: self.session.windows(name), timeout)
        return found[0] if found else None

    def stop(self):
        stop(self.proc)
        said = self.said()
        self.output.close()
        return said


class E2ETest(unittest.TestCase):
    """Base class: one X session per test, a fresh copy of the sample disc."""

    def setUp(self):
        self.x = XSession()
        self.disc = Disc()
        self.app = None

    def start(self, extra_env=None, image=None, options=()):
        self.app = App(self.x, self.disc, extra_env, image, options)
        return self.app

    def open_main_window(self, extra_env=None, image=None, options=()):
        """Starts the program (on the disc folder, or on `image`) and hands
        over from the splash: a click on it, or on a busy machine (the click
        may come before the splash takes clicks) its timer. Returns the main
        window's client geometry."""
        app = self.start(extra_env, image, options)
        splash = app.wait_window(SPLASH)
        self.assertIsNotNone(splash, "no splash window")
        g = self.x.geometry(splash)
        time.sleep(0.5)
        self.x.click(g["x"] + 320, g["y"] + 240)
        # Clicks go to the main window once the window manager has taken
        # the splash away and made the main window the active one.
        if not wait_for(lambda: self.x.handed_over() and
                        self.x.root_windows("_NET_ACTIVE_WINDOW") == self.x.windows(MAIN), 12):
            # What stood where, to tell a lost click from a splash that was
            # never activated or a main window that never showed.
            active = self.x.run(["xdotool", "getactivewindow"]).strip()
            self.fail(f"no hand-over: visible splash {self.x.windows(SPLASH)}, visible main "
                      f"{self.x.windows(MAIN)}, all main {self.x.all_windows(MAIN)}, active "
                      f"window {active or 'none'}, managed windows "
                      f"{self.x.root_windows('_NET_CLIENT_LIST')}, splash geometry {g}, program "
                      f"running {app.running()}")
        return self.x.geometry(self.x.windows(MAIN)[0])

    def open_section(self, main, header_y=28, scale=1):
        """Clicks a section header of the strip (header_y: 8 px below the
        header's top, in the strip at 1x) once the frame loop has drawn the
        strip (a click on rows not yet drawn does nothing), and waits until
        the section's first line is drawn under it."""
        shot = os.path.join(self.x.home, "strip.png")
        x, y, w = main["x"], main["y"] + 80 * scale, 121 * scale

        def white_in(top, bottom):
            # The lines are pure white; no header's caption is.
            screen = read_ppm(self.x.screenshot(shot))
            rows = (screen_row(screen, x, y + r, w) for r in range(top * scale, bottom * scale))
            return sum(1 for px in rows for i in range(0, len(px), 3) if px[i:i + 3] == WHITE)

        def drawn():
            screen = read_ppm(self.x.screenshot(shot))
            row = screen_row(screen, x, y + header_y * scale, w)
            return len({row[i:i + 3] for i in range(0, len(row), 3)}) > 1

        self.assertTrue(wait_for(drawn, 10, 0.2), "the strip was never drawn")
        # The first line's rows: from 20 px below the header's top, 13 high.
        first_line = (header_y + 12, header_y + 25)
        self.assertEqual(white_in(*first_line), 0, "the section is open already")
        self.x.click(x + 40 * scale, y + header_y * scale)
        self.assertTrue(wait_for(lambda: white_in(*first_line) > 20, 5, 0.2),
                        "the section's lines were not drawn after the header's click")

    def where_things_stand(self):
        """For a failure's message: the visible windows of the program, the
        active window and what the program said."""
        out = self.x.run(["xdotool", "search", "--onlyvisible", "--class", "qrax"]).split()
        shown = [(w, self.x.run(["xdotool", "getwindowname", w]).strip()) for w in out]
        active = self.x.run(["xdotool", "getactivewindow"]).strip() or "none"
        said = self.app.said() if self.app else ""
        return f"visible windows {shown}, active window {active}, the program said:\n{said}"

    def stop_app(self):
        """Ends the program, if one was started; what it said."""
        said = self.app.stop() if self.app else ""
        self.app = None
        return said

    def tearDown(self):
        self.stop_app()
        self.x.close()
        self.disc.close()

    def answer_run_question(self):
        """The question a program of a disc image asks before it first runs:
        one box, answered with its default button, "Run"."""
        box = wait_for(lambda: self.x.windows(ERROR_BOX), 10)
        self.assertTrue(box, "no question before a program of the image runs")
        self.assertEqual(len(box), 1)
        self.x.key(box[0], "Return")
        self.assertTrue(wait_for(lambda: not self.x.windows(ERROR_BOX), 5), "the question stayed")



# --- the desktop around the program ---

RECORDER = """#!/bin/sh
# Records each call: the number of arguments, then the arguments.
{ printf '%s\\n' "$#"; for a in "$@"; do printf '%s\\n' "$a"; done; } >> "$QRAX_XDG_LOG"
"""


def install_recorder(folder, script=RECORDER):
    """Puts a recording xdg-open into folder/bin; returns the environment
    that puts it first on PATH and the file it records into."""
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    recorder = os.path.join(bin_dir, "xdg-open")
    with open(recorder, "w") as f:
        f.write(script)
    os.chmod(recorder, stat.S_IRWXU)
    log = os.path.join(folder, "xdg-open.log")
    return {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""), "QRAX_XDG_LOG": log}, log


def recorded_calls(log):
    """The calls of RECORDER, each a list of its arguments."""
    if not os.path.exists(log):
        return []
    with open(log) as f:
        lines = f.read().splitlines()
    calls, i = [], 0
    while i < len(lines):
        count = int(lines[i])
        calls.append(lines[i + 1:i + 1 + count])
        i += 1 + count
    return calls


class SoundServer:
    """A private PulseAudio daemon with a null sink, for the programs of a
    session (an XSession, or anything with its env and home); its monitor
    can be recorded. The client settings and the cookie are named by
    environment, so a program's HOME may stay empty."""

    TOOLS = ("pulseaudio", "pactl", "pacat", "parec", "sox")

    def __init__(self, session):
        self.env = session.env
        self.home = session.home
        folder = os.path.join(session.home, ".config", "pulse")
        os.makedirs(folder, exist_ok=True)
        client = os.path.join(folder, "client.conf")
        with open(client, "w") as conf:
            conf.write("autospawn = no\n")
        self.socket = os.path.join(session.home, "pulse", "native")
        session.env["PULSE_SERVER"] = "unix:" + self.socket
        session.env["PULSE_CLIENTCONFIG"] = client
        session.env["PULSE_COOKIE"] = os.path.join(folder, "cookie")
        self.helpers = []
        self.started = False
        self.parec = None

    @classmethod
    def missing_tools(cls):
        return [tool for tool in cls.TOOLS if shutil.which(tool) is None]

    def up(self):
        return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0

    def start(self):
        subprocess.run(["pulseaudio", "-D", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=nullsink",
                        "--load=module-native-protocol-unix"],
                       env=self.env, check=True, capture_output=True)
        self.started = True
        if not wait_for(self.up, 10):
            raise RuntimeError("sound server did not start")
        # The null sink runs in real time only while a low-latency stream is
        # attached.
        with open("/dev/zero", "rb") as zero:
            self.helpers.append(subprocess.Popen(
                ["pacat", "--latency-msec=20", "-d", "nullsink"], env=self.env, stdin=zero))

    def record(self, name="monitor.wav"):
        """Starts recording the sink's monitor (until stop_recording); returns
        the file once sound flows into it."""
        recording = os.path.join(self.home, name)
        self.parec = subprocess.Popen(["parec", "--latency-msec=20", "-d", "nullsink.monitor",
                                       "--file-format=wav", recording], env=self.env)
        self.helpers.append(self.parec)
        if not wait_for(lambda: os.path.exists(recording) and os.path.getsize(recording) > 8000, 10):
            raise RuntimeError("nothing recorded from the sink's monitor")
        return recording

    def stop_recording(self):
        stop(self.parec)

    def close(self):
        for helper in self.helpers:
            stop(helper)
        if self.started:
            subprocess.run(["pulseaudio", "-k"], env=self.env, capture_output=True)


class WithSoundServer:
    """For a test case class, before its E2ETest base: a private SoundServer
    (self.sound) for the X session of each test, started unless the class
    sets START_SOUND_SERVER to False; the program ends before the server."""

    START_SOUND_SERVER = True

    def setUp(self):
        super().setUp()
        self.assertEqual(SoundServer.missing_tools(), [], "missing (scripts/deps.sh)")
        self.sound = SoundServer(self.x)
        if self.START_SOUND_SERVER:
            self.sound.start()

    def tearDown(self):
        self.stop_app()
        self.sound.close()
        super().tearDown()


def recent_sound(recording, seconds):
    """Loudness (RMS of full scale) and pitch (Hz, from zero crossings) of
    the last seconds of a WAV recording that is still being written."""
    with open(recording, "rb") as f:
        data = f.read()
    pos, channels, rate, start = 12, 2, 44100, None
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", data[pos + 10:pos + 16])
        if kind == b"data":
            start = pos + 8
            break
        pos += 8 + size
    if start is None:
        return 0.0, 0.0
    frame = 2 * channels
    count = min(int(seconds * rate), (len(data) - start) // frame)
    if count <= 0:
        return 0.0, 0.0
    end = start + ((len(data) - start) // frame) * frame
    samples = struct.unpack("<%dh" % (count * channels), data[end - count * frame:end])[::channels]
    rms = (sum(v * v for v in samples) / count) ** 0.5 / 32768
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    return rms, crossings * rate / (2.0 * count)


# --- files ---

def set_writable(root, writable):
    """Adds or takes away every write permission under root (links left alone)."""
    paths = [root]
    for folder, dirs, files in os.walk(root):
        paths += [os.path.join(folder, n) for n in dirs + files]
    for p in paths:
        mode = os.lstat(p).st_mode
        if stat.S_ISLNK(mode):
            continue
        write = stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH
        os.chmod(p, (mode | stat.S_IWUSR) if writable else (mode & ~write))


def snapshot(root):
    """Every entry under root with its kind, size and modification time."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (stat.S_IFMT(st.st_mode), st.st_size, st.st_mtime_ns)
    return found

SPLASH = "Loading... please wait."
MAIN = "QRAX: The Disc 2.99 - Disc 2"
ERROR_BOX = "QRAX: The Disc 2.99"
