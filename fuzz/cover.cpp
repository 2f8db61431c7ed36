// SPDX-License-Identifier: GPL-2.0-or-later
// The cover of a disc image from memory, as the shelf and the thumbnailer
// draw it: whatever the bytes, drawing ends within its time; the image is a
// disc of this kind with a picture of the main window's size, a disc
// without a picture, or no disc of this kind, and only a drawn cover has a
// picture.
#include "check.h"
#include "data/windowlayout.h"
#include "platform/disc/discfilesystem.h"
#include "shelf/cover.h"

#include <QGuiApplication>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The links' text takes a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    DiscImageOpen opened = OpenDiscImageBytes(image, QStringLiteral("fuzz.iso"));
    const bool read = opened.disc != nullptr;
    const QDeadlineTimer deadline(5000);
    const Cover cover = DrawCover(std::move(opened.disc), deadline);
    FUZZ_CHECK(read || cover.kind == Cover::Kind::NotADisc);
    if (cover.kind == Cover::Kind::Drawn)
        FUZZ_CHECK(cover.picture.size() == QSize(kMainWindowWidth, kMainWindowHeight));
    else
        FUZZ_CHECK(cover.picture.isNull());
    FUZZ_CHECK(!cover.outOfTime || deadline.hasExpired());
    return 0;
}
