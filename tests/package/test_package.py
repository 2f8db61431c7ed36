# SPDX-License-Identifier: GPL-2.0-or-later
"""The Debian package made by cpack from the build folder: its programs run
from the unpacked files, its control fields, desktop entries, AppStream
metadata and manual pages pass their validators, lintian finds no error and
only the warnings packaging/CMakeLists.txt explains, and no file names the
build machine's folders."""

import configparser
import glob
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD_DIR = os.environ["QRAX_BUILD_DIR"]
CPACK = os.environ.get("QRAX_CPACK", "cpack")
VERSION = os.environ["QRAX_VERSION"]

# The warnings kept on purpose, each explained where the package is set up.
EXPLAINED_WARNINGS = {"initial-upload-closes-no-bugs", "package-section-games-but-has-usr-bin"}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


class PackageTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="qrax-package-")
        made = run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                    "-B", os.path.join(cls.scratch, "out")])
        if made.returncode != 0:
            shutil.rmtree(cls.scratch)
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        debs = glob.glob(os.path.join(cls.scratch, "out", "*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.root = os.path.join(cls.scratch, "root")
        subprocess.run(["dpkg", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.root, "usr", *parts)

    def field(self, name):
        return run(["dpkg-deb", "--field", self.deb, name]).stdout.strip()

    def test_programs_run_from_the_package(self):
        env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
        for program, name in (("games/qrax", "qrax"), ("bin/qrax-check", "qrax-check"),
                              ("bin/qrax-thumbnail", "qrax-thumbnail")):
            result = run([self.path(program), "--version"], env=env)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, "%s (QRAX: The Disc) %s\n" % (name, VERSION), ""), program)

    def test_control_fields(self):
        self.assertEqual(self.deb.rsplit("/", 1)[1].split("_")[:2], ["qrax", VERSION + "-1"])
        self.assertEqual(self.field("Section"), "games")
        self.assertTrue(self.field("Maintainer"))
        depends = {d.split()[0] for d in self.field("Depends").split(", ")}
        # Loaded at run time (no library names them), and two that only
        # dpkg-shlibdeps can have found.
        for package in ("gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good",
                        "gstreamer1.0-plugins-bad", "gstreamer1.0-libav", "fonts-dejavu-core",
                        "xdg-utils", "libqt6multimedia6", "libisofs6"):
            self.assertIn(package, depends)
        # The runners of the discs' DOS and Windows programs.
        self.assertIn("dosbox", self.field("Recommends").split(", "))
        self.assertIn("wine", self.field("Suggests").split(", "))

    def test_desktop_entries_name_the_installed_files(self):
        for entry, command in (("qrax.desktop", "/usr/games/qrax --shelf"),
                               ("qrax-open.desktop", "/usr/games/qrax %f")):
            path = self.path("share", "applications", entry)
            result = run(["desktop-file-validate", path])
            self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""), entry)
            with open(path, encoding="utf-8") as f:
                self.assertIn("Exec=%s\n" % command, f.read())
        self.assertTrue(os.path.isdir(self.path("share", "qrax", "disc", "Engine", "Control")))

    def test_thumbnailer(self):
        # The entry names the packaged thumbnailer for the disc images the
        # open entry takes.
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.path("share", "thumbnailers", "qrax.thumbnailer"))
        self.assertEqual(entry.sections(), ["Thumbnailer Entry"])
        fields = entry["Thumbnailer Entry"]
        self.assertEqual(fields["TryExec"], "/usr/bin/qrax-thumbnail")
        self.assertEqual(fields["Exec"], "/usr/bin/qrax-thumbnail -s %s %u %o")
        opened = configparser.ConfigParser(interpolation=None)
        opened.read(self.path("share", "applications", "qrax-open.desktop"))
        images = {t for t in opened["Desktop Entry"]["MimeType"].split(";")
                  if t and t != "inode/directory"}
        self.assertEqual(set(filter(None, fields["MimeType"].split(";"))), images)

        # It writes an image's cover, at most SIZE pixels on its longer side,
        # and fails for what is no disc.
        program = self.path("bin", "qrax-thumbnail")
        image = os.path.join(self.scratch, "sample.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-R", "-J", "-V", "SAMPLE", "-o", image,
                        self.path("share", "qrax", "disc")], check=True, capture_output=True)
        cover = os.path.join(self.scratch, "cover.png")
        result = run([program, "-s", "128", "file://" + image, cover])
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        with open(cover, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", head[16:24]), (128, 96))
        junk = os.path.join(self.scratch, "junk.iso")
        with open(junk, "wb") as f:
            f.write(b"\0" * 100000)
        result = run([program, "-s", "128", junk, os.path.join(self.scratch, "junk.png")])
        self.assertEqual(result.returncode, 1)
        self.assertIn("not a disc of this kind", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "junk.png")))

    def test_no_file_names_the_build_machine(self):
        # The build folder, and the scratch folder where cpack staged the
        # files and made the package.
        for folder in (os.path.realpath(BUILD_DIR), self.scratch):
            for parent, _, files in os.walk(self.root):
                for name in files:
                    with open(os.path.join(parent, name), "rb") as f:
                        self.assertNotIn(folder.encode(), f.read(), os.path.join(parent, name))

    def test_appstream_metadata(self):
        result = run(["appstreamcli", "validate-tree", "--no-net", "--strict", self.root])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertTrue(os.path.isfile(self.path("share", "qrax", "screenshots", "sample-disc.png")))

    def test_manual_pages_render_without_warnings(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        for page, name in (("man6/qrax.6.gz", "qrax"), ("man1/qrax-check.1.gz", "qrax-check"),
                           ("man1/qrax-thumbnail.1.gz", "qrax-thumbnail")):
            result = run(["man", "--warnings", "-l", self.path("share", "man", page)], env=env)
            self.assertEqual((result.returncode, result.stderr), (0, ""), page)
            self.assertIn("%s - " % name, result.stdout)

    def test_lintian(self):
        result = run(["lintian", "--no-cfg", self.deb])
        tags = [line.split()[:3] for line in result.stdout.splitlines()]
        self.assertEqual([t for t in tags if t[0] == "E:"], [], result.stdout)
        self.assertLessEqual({t[2] for t in tags if t[0] == "W:"}, EXPLAINED_WARNINGS, result.stdout)


if __name__ == "__main__":
    unittest.main()
