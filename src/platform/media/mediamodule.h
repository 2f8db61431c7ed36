#pragma once
// The media module: the real video player (GStreamer) and the real sound
// device (Qt Multimedia) live in a library of their own, qrax-media.so, so
// that the program neither links nor loads those libraries (some forty, with
// their dependencies) before it needs them. CreateMediaPlayer and
// CreateSoundDevice hand out stand-ins that load the module on the first
// open and then pass everything on to the real player or device.
//
// The module links no code of ours that keeps state: it reaches the disc and
// the player's settings only through the table the program hands it. This
// header is shared by both sides.
#include "platform/media/mediaplayer.h"
#include "platform/media/sound.h"

#include <QString>
#include <memory>

class QIODevice;

// Raised by the players when a video is worked without an open device.
inline QString NoMediaDeviceText()
{
    return QStringLiteral("No MCI device open");
}

// Raised by open when the media layer cannot play at all: GStreamer without
// its core elements, or a media module that cannot be loaded.
inline QString NoMediaPlayerText()
{
    return QStringLiteral("Your GStreamer installation is missing a plug-in.");
}

// The output formats a sound device takes: 8 or 16 bits, one or two
// channels, any rate.
inline bool IsOutputFormat(const PcmFormat &format)
{
    return format.samplesPerSec > 0 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

// A sound device's output format until one is set.
inline constexpr PcmFormat kDefaultOutputFormat{22050, 2, 16};

// What the program lends the module.
struct MediaModuleHost {
    // DiscPath::localFile and DiscPath::open on the program's disc.
    QString (*localFile)(const QString &name);
    std::unique_ptr<QIODevice> (*open)(const QString &name);
    // SetMediaLoadWait, SetMediaSoundOutput and SetMediaLoadsNeverFinish,
    // read when a video opens.
    int (*loadWait)();
    bool (*soundOutput)();
    bool (*loadsNeverFinish)();
};

// What the module gives.
struct MediaModuleEntry {
    std::unique_ptr<MediaPlayer> (*createPlayer)();
    std::unique_ptr<SoundDevice> (*createSoundDevice)();
};

// The module's one exported function: null when the module was built against
// another version of this table.
inline constexpr int kMediaModuleVersion = 2;
inline constexpr char kMediaModuleSymbol[] = "qrax_media_module";
using MediaModuleFunction = const MediaModuleEntry *(*)(int version, const MediaModuleHost *host);

// Program side (qrax_platform), not in the module.

// The module, loaded on the first call; null (with a warning on standard
// error) when it cannot be loaded. A failed load is tried again next time.
const MediaModuleEntry *LoadMediaModule();
// True once the module has been loaded.
bool MediaModuleLoaded();
// The module's file. By default it lies at
// ../<libdir>/qrax/modules/qrax-media.so
// from the program's folder, in the build tree as where it is installed.
// Tests name another file to see a load fail; an empty name restores the
// default. Returns the old name (empty for the default). No effect once the
// module is loaded.
QString SetMediaModuleFile(const QString &path);
// The settings the module reads through the table.
int MediaLoadWait();
bool MediaSoundOutput();
bool MediaLoadsNeverFinish();
