# SPDX-License-Identifier: GPL-2.0-or-later
"""cmake --install into a temporary prefix: the program, the desktop entry,
the thumbnailer entry, the icon and the sample disc land in the XDG places,
the entries are valid, the menu entry's command opens the shelf with the
installed disc, which opens in the installed program, and the thumbnailer
entry names the installed thumbnailer."""

import filecmp
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from harness import BUILD_DIR, SAMPLE_DISC, XSession, App, SPLASH, ERROR_BOX, wait_for

SHELF = "QRAX: The Disc - Shelf"

CMAKE = os.environ.get("QRAX_CMAKE", "cmake")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def desktop_entry(path, group_name="[Desktop Entry]"):
    """The keys of a group of a desktop entry file, values unescaped."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line
            elif group == group_name and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                out, i = "", 0
                while i < len(value):
                    if value[i] == "\\" and i + 1 < len(value):
                        out += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "")
                        i += 2
                    else:
                        out += value[i]
                        i += 1
                keys[key] = out
    return keys


def exec_arguments(value):
    """Splits an Exec value as a desktop launcher does: double quotes group,
    a backslash inside them escapes " ` $ and itself, %% is a percent sign."""
    args, current, quoted, started, i = [], "", False, False, 0
    while i < len(value):
        c = value[i]
        if c == "%" and value[i + 1:i + 2] == "%":
            current += "%"
            started = True
            i += 2
            continue
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in "\"`$\\":
                current += value[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted = started = True
        elif c == " ":
            if started:
                args.append(current)
            current, started = "", False
        else:
            current += c
            started = True
        i += 1
    if started:
        args.append(current)
    return args


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="qrax-install-")
        # Characters a desktop entry must quote or escape.
        self.prefix = os.path.join(self.scratch, "pre fix $HOME %u")
        result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", self.prefix],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_files_in_their_places(self):
        program = self.installed("bin", "qrax")
        self.assertTrue(os.access(program, os.X_OK))
        version = subprocess.run([program, "--version"], capture_output=True, text=True)
        self.assertEqual(version.stdout, "qrax (QRAX: The Disc) 2.99\n")

        for size in ICON_SIZES:
            icon = self.installed("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "qrax.png")
            self.assertEqual(png_size(icon), (size, size))

        # The disc, file for file and byte for byte, programs still executable.
        disc = self.installed("share", "qrax", "disc")
        compared = filecmp.dircmp(SAMPLE_DISC, disc)
        pending = [compared]
        while pending:
            d = pending.pop()
            self.assertEqual((d.left_only, d.right_only, d.diff_files, d.funny_files), ([], [], [], []),
                             d.right)
            _, mismatch, errors = filecmp.cmpfiles(d.left, d.right, d.common_files, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))
            for name in d.common_files:
                self.assertEqual(os.access(os.path.join(d.left, name), os.X_OK),
                                 os.access(os.path.join(d.right, name), os.X_OK), name)
            pending += d.subdirs.values()
        self.assertTrue(os.path.isfile(os.path.join(disc, "Engine", "Control", "Ctr.txt")))

    def test_desktop_entry(self):
        path = self.installed("share", "applications", "qrax.desktop")
        entry = desktop_entry(path)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Icon"], "qrax")
        self.assertEqual(exec_arguments(entry["Exec"]), [self.installed("bin", "qrax"), "--shelf"])
        # The file manager's entry opens the folder or image it is given.
        opener = self.installed("share", "applications", "qrax-open.desktop")
        entry = desktop_entry(opener)
        self.assertEqual(exec_arguments(entry["Exec"]), [self.installed("bin", "qrax"), "%f"])
        self.assertEqual(entry["NoDisplay"], "true")
        self.assertIn("application/x-cd-image", entry["MimeType"].split(";"))
        self.assertIn("application/x-cue", entry["MimeType"].split(";"))
        # The file managers' thumbnailer, for the images the opener takes.
        fields = desktop_entry(self.installed("share", "thumbnailers", "qrax.thumbnailer"),
                               "[Thumbnailer Entry]")
        self.assertEqual(exec_arguments(fields["Exec"]),
                         [self.installed("bin", "qrax-thumbnail"), "-s", "%s", "%u", "%o"])
        self.assertEqual(exec_arguments(fields["TryExec"]), [self.installed("bin", "qrax-thumbnail")])
        self.assertEqual(set(filter(None, fields["MimeType"].split(";"))),
                         set(filter(None, entry["MimeType"].split(";"))) - {"inode/directory"})
        validator = shutil.which("desktop-file-validate")
        if validator:
            for entry_path in (path, opener):
                result = subprocess.run([validator, entry_path], capture_output=True, text=True)
                self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""),
                                 entry_path)

    def test_desktop_entry_starts_the_installed_disc(self):
        command = exec_arguments(desktop_entry(self.installed("share", "applications", "qrax.desktop"))["Exec"])
        x = XSession()
        proc = disc = None
        try:
            # The shelf holds the installed disc alone (nothing was opened
            # before), which Return opens.
            proc = subprocess.Popen(command, env=x.env, cwd=x.home,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shelf = wait_for(lambda: x.windows(SHELF), 10)
            self.assertTrue(shelf, "no shelf")
            x.key(shelf[0], "Return")
            splash = wait_for(lambda: x.windows(SPLASH), 10)
            self.assertTrue(splash, "no splash")
            g = x.geometry(splash[0])
            self.assertTrue(wait_for(lambda: x.splash_drawn(g), 5), "no splash picture")
            x.click(g["x"] + 320, g["y"] + 240)
            self.assertTrue(wait_for(x.handed_over, 12), "no hand-over")
            # Time for a box or an exit that came with the main window.
            time.sleep(0.5)
            self.assertEqual(x.windows(ERROR_BOX), [])
            self.assertIsNone(proc.poll())
            # The music starts a second after the hand-over: its sound device
            # loads the media module, the installed one (with no sound server
            # here the device then has no output).
            with open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)) as f:
                disc = int(f.read().split()[0])
            with open("/proc/%d/cmdline" % disc) as f:
                self.assertEqual(f.read().split("\0")[-2], self.installed("share", "qrax", "disc"))

            def installed_module_loaded():
                with open("/proc/%d/maps" % disc) as maps:
                    return [line for line in maps
                            if line.rstrip("\n").endswith("/qrax-media.so")]
            loaded = wait_for(installed_module_loaded, 10)
            self.assertTrue(loaded, "the media module was not loaded")
            self.assertIn(self.prefix + "/", loaded[0])
        finally:
            if disc:
                os.kill(disc, signal.SIGTERM)
            if proc and proc.poll() is None:
                proc.terminate()
                proc.wait(5)
            x.close()

    def test_staged_install_names_the_final_prefix(self):
        # A package build installs into a staging folder (DESTDIR); the entry
        # names where the files will finally be.
        stage = os.path.join(self.scratch, "stage")
        env = dict(os.environ, DESTDIR=stage)
        result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", "/usr"],
                                env=env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        entry = desktop_entry(os.path.join(stage, "usr", "share", "applications", "qrax.desktop"))
        self.assertEqual(entry["Exec"], "/usr/bin/qrax --shelf")
        with open(os.path.join(stage, "usr", "share", "thumbnailers", "qrax.thumbnailer")) as f:
            self.assertIn("Exec=/usr/bin/qrax-thumbnail -s %s %u %o\n", f.read())
        self.assertTrue(os.path.isfile(os.path.join(stage, "usr", "bin", "qrax")))


if __name__ == "__main__":
    unittest.main()
