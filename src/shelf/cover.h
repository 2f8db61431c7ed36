#pragma once
// A disc's cover: its main window as it first appears, drawn into a picture
// without a window by the views' own drawing. The client area, the left and
// bottom bars, the tab strip with every section closed, the main view's
// background, background sprites, feature sprites and control bar where the
// start layout puts them, the banners' first frames and the two links. The
// start layout draws from a sequence started where the program's starts, so
// that a disc always gets the same cover and it is the main view's first
// frame. Only the settings, the control file, the banner files and the
// pictures the first frame shows are read.
#include "platform/disc/discfilesystem.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QString>
#include <memory>

struct Cover {
    enum class Kind {
        // The picture is the cover.
        Drawn,
        // A disc of this kind whose first frame cannot be read whole (a
        // picture or control file missing or unreadable, or the time up):
        // it has a label, no picture.
        Plain,
        // No disc of this kind: an image of something else, one the reader
        // refuses, a folder without the disc's folders.
        NotADisc,
    };
    Kind kind = Kind::NotADisc;
    // The disc's volume label (an image's file name when it has none), or
    // the disc folder's name.
    QString label;
    // Drawn: the window's client area, kMainWindowWidth x kMainWindowHeight.
    QImage picture;
    // Plain because the time given ran out: another try may draw it.
    bool outOfTime = false;
};

// The cover of a disc, read within the time given (on any thread; the disc
// is read by this thread alone meanwhile).
Cover DrawCover(std::shared_ptr<const DiscFileSystem> disc, QDeadlineTimer deadline);
// The cover of a disc folder or image file of this machine.
Cover CoverOf(const QString &path, QDeadlineTimer deadline);
// The disc folder or image file opened as a disc; null when the image
// reader refuses it or it is neither.
std::shared_ptr<const DiscFileSystem> OpenDisc(const QString &path);

// A cover scaled down smoothly to at most `longest` px on its longer side
// (as it is when it is no longer).
QImage ScaledCover(const QImage &picture, int longest);
