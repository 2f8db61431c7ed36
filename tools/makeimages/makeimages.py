#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Disc images of the sample disc, for the image reader's tests.

    makeimages.py XORRISO GENISOIMAGE DISC OUT

Writes to OUT:
  xorriso.iso       Joliet + Rock Ridge (xorriso)
  plain.iso         ISO 9660 level 1 only, upper-case 8.3 names (genisoimage)
  plain.extract/    plain.iso's files as xorriso extracts them
  iso.cue           MODE1/2048 sheet over xorriso.iso
  mode1.bin         xorriso.iso as raw MODE1/2352 sectors; read through
  Disc One.cue      whose FILE names mode1.bin, not its own name
  mode2.cue         MODE2/2352 data with a two-second pregap in mode2-data.bin,
                    and an AUDIO track in its own file mode2-audio.bin; CR LF
  Upper.Bin         plain.iso as MODE1/2352 followed by an audio track in the
  UPPER.CUE         same file; the sheet names it "upper.bin"
  xa2336.bin        plain.iso as MODE2/2336 sectors, with no sheet
  names.iso         Joliet + Rock Ridge names outside ASCII and past Joliet's
                    64 characters (xorriso)
  images.stamp      written last

Sector headers carry sync, address and mode (and the mode 2 subheader); the
EDC and ECC fields are left zero, as the reader does not check them.
"""
import os
import shutil
import subprocess
import sys

LONG_NAME = "A file name that is much longer than sixty-four characters, for Joliet.txt"
SYNC = b"\x00" + b"\xff" * 10 + b"\x00"
FORM1_SUBHEADER = bytes([0, 0, 0x08, 0]) * 2


def bcd(n):
    return ((n // 10) << 4) | (n % 10)


def address(lba):
    frames = lba + 150
    return bytes([bcd(frames // 4500), bcd(frames // 75 % 60), bcd(frames % 75)])


def raw_sector(data, lba, kind):
    if kind == "MODE1/2352":
        return SYNC + address(lba) + b"\x01" + data + bytes(4 + 8 + 276)
    if kind == "MODE2/2352":
        return SYNC + address(lba) + b"\x02" + FORM1_SUBHEADER + data + bytes(4 + 276)
    if kind == "MODE2/2336":
        return FORM1_SUBHEADER + data + bytes(4 + 276)
    raise ValueError(kind)


def convert(iso, kind, out, pregap=0):
    """Writes the ISO's sectors in the given layout, after pregap empty ones."""
    with open(iso, "rb") as src:
        image = src.read()
    assert len(image) % 2048 == 0
    for lba in range(-pregap, len(image) // 2048):
        data = image[lba * 2048:(lba + 1) * 2048] if lba >= 0 else bytes(2048)
        out.write(raw_sector(data, lba, kind))


def audio(out, seconds):
    """A square wave, 16-bit stereo at 44.1 kHz: 2352 bytes a frame."""
    period = 100
    for i in range(seconds * 75 * 588):
        level = 8000 if (i // (period // 2)) % 2 else -8000
        out.write(level.to_bytes(2, "little", signed=True) * 2)


def msf(frames):
    return "%02d:%02d:%02d" % (frames // 4500, frames // 75 % 60, frames % 75)


def write_text(path, lines, newline):
    with open(path, "w", newline="", encoding="utf-8") as f:
        f.write(newline.join(lines) + newline)


def main():
    xorriso, genisoimage, disc, out = sys.argv[1:5]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    path = lambda name: os.path.join(out, name)
    run = lambda *cmd: subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)

    run(xorriso, "-as", "mkisofs", "-R", "-J", "-V", "QRAX299", "-o", path("xorriso.iso"), disc)
    run(genisoimage, "-quiet", "-V", "QRAX299", "-o", path("plain.iso"), disc)
    run(xorriso, "-osirrox", "on", "-indev", path("plain.iso"), "-extract", "/",
        path("plain.extract"))
    # Extracted folders are read-only; the next run must be able to remove them.
    for folder, _, _ in os.walk(path("plain.extract")):
        os.chmod(folder, 0o755)

    write_text(path("iso.cue"), ['FILE "xorriso.iso" BINARY', "  TRACK 01 MODE1/2048",
                                 "    INDEX 01 00:00:00"], "\n")

    with open(path("mode1.bin"), "wb") as f:
        convert(path("xorriso.iso"), "MODE1/2352", f)
    write_text(path("Disc One.cue"), [
        "REM GENRE Magazine", 'CATALOG 0000000000000', 'TITLE "The Disc 2.99"',
        'PERFORMER "QRAX"', 'FILE "mode1.bin" BINARY', "  TRACK 01 MODE1/2352",
        "    INDEX 01 00:00:00"], "\n")

    with open(path("mode2-data.bin"), "wb") as f:
        convert(path("xorriso.iso"), "MODE2/2352", f, pregap=150)
    with open(path("mode2-audio.bin"), "wb") as f:
        audio(f, 2)
    write_text(path("mode2.cue"), [
        'FILE "mode2-data.bin" BINARY', "  TRACK 01 MODE2/2352", "    FLAGS DCP",
        "    INDEX 00 00:00:00", "    INDEX 01 00:02:00",
        'FILE "mode2-audio.bin" BINARY', "  TRACK 02 AUDIO", '    TITLE "Tune"',
        "    PREGAP 00:02:00", "    INDEX 01 00:00:00"], "\r\n")

    with open(path("Upper.Bin"), "wb") as f:
        convert(path("plain.iso"), "MODE1/2352", f)
        data_frames = f.tell() // 2352
        audio(f, 3)
    write_text(path("UPPER.CUE"), [
        "FILE upper.bin BINARY", "  TRACK 01 mode1/2352", "    INDEX 01 00:00:00",
        "  TRACK 02 AUDIO", "    INDEX 00 " + msf(data_frames),
        "    INDEX 01 " + msf(data_frames + 75)], "\n")

    with open(path("xa2336.bin"), "wb") as f:
        convert(path("plain.iso"), "MODE2/2336", f)

    names = path("names")
    os.makedirs(os.path.join(names, "Château Noir"))
    write_text(os.path.join(names, "Château Noir", "Café ‘menu’.txt"), ["menu"], "\n")
    write_text(os.path.join(names, LONG_NAME), ["long"], "\n")
    run(xorriso, "-as", "mkisofs", "-input-charset", "utf-8", "-R", "-J", "-V", "NAMES", "-o",
        path("names.iso"), names)
    shutil.rmtree(names)

    write_text(path("images.stamp"), ["done"], "\n")


if __name__ == "__main__":
    main()
