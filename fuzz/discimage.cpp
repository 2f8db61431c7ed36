// SPDX-License-Identifier: GPL-2.0-or-later
// Disc images from memory, read as a lone image and as a cue sheet: whatever
// the bytes, opening, listing, looking up and reading end; an image is either
// read or refused with its name, every listed entry can be looked up again,
// and reads of a file stay within its size.
#include "check.h"
#include "platform/disc/cuesheet.h"
#include "platform/disc/discfilesystem.h"

#include <cstdint>

namespace {
void readSome(QIODevice &device, qint64 size)
{
    char buffer[5000];
    for (const qint64 at : {qint64(0), size / 2, size - 3}) {
        if (at < 0 || !device.seek(at)) continue;
        const qint64 got = device.read(buffer, sizeof buffer);
        FUZZ_CHECK(got >= -1 && got <= qint64(sizeof buffer) && got <= size - at);
        if (got >= 0) FUZZ_CHECK(device.pos() == at + got);
    }
}

void walk(const DiscFileSystem &disc, const QString &folder, int depth)
{
    for (const DiscEntry &e : disc.list(folder)) {
        FUZZ_CHECK(!e.name.isEmpty());
        const QString name = folder + QLatin1Char('/') + e.name;
        const std::optional<DiscEntry> again = disc.stat(name);
        FUZZ_CHECK(again && again->isDir == e.isDir);
        if (e.isDir) {
            if (depth < 8) walk(disc, name, depth + 1);
            continue;
        }
        std::unique_ptr<QIODevice> device = disc.open(name);
        FUZZ_CHECK(device && device->size() == again->size);
        readSome(*device, device->size());
    }
}

void checkCueSheet(const QByteArray &text)
{
    const CueParse parse = ParseCueSheet(text);
    if (!parse.error.isEmpty()) {
        FUZZ_CHECK(parse.errorLine >= 1);
        return;
    }
    FUZZ_CHECK(!parse.sheet.tracks.isEmpty());
    for (const CueTrack &t : parse.sheet.tracks) {
        FUZZ_CHECK(t.file >= 0 && t.file < parse.sheet.files.size());
        FUZZ_CHECK(t.index01 >= 0 && t.number >= 1 && t.number <= 99);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    checkCueSheet(image);
    const DiscImageOpen opened = OpenDiscImageBytes(image, QStringLiteral("fuzz.iso"));
    FUZZ_CHECK(opened.disc ? opened.refusal.isEmpty()
                           : opened.refusal.startsWith(QStringLiteral("fuzz.iso: ")));
    if (opened.disc) walk(*opened.disc, QString(), 0);
    return 0;
}
