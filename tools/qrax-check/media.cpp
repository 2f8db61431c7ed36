// What plays: a page's videos, through the media layer's containers and
// decoders, and the two music tracks.
#include "passes.h"
#include "videosniff.h"

#include "data/discfiles.h"
#include "platform/disc/discpath.h"
#include "platform/formats/wavstream.h"

#include <QFileInfo>

// Checks in the order in which playing would fail: the file, its container, its codecs, then the
// plugins they need. The first two end the check, since nothing later can be known without them.
void checkVideo(Findings &findings, const QString &file, int line, const QByteArray &video)
{
    const QString name = VideoFile(video);
    const std::unique_ptr<QIODevice> bytes = DiscPath::open(name);
    if (!bytes) {
        findings.warning(
            file, line,
            QStringLiteral("video %1 is missing: the video does not play").arg(shown(name)));
        return;
    }
    // The sniffing reads from the opened disc device, so it works the same for a folder and for an
    // image.
    const VideoSniff sniff = SniffVideo(*bytes);
    if (sniff.container.isEmpty()) {
        findings.warning(file, line,
                         QStringLiteral("video %1 is not in a container the media layer opens "
                                        "(AVI, Ogg, Matroska/WebM, MP4/QuickTime, MPEG program "
                                        "stream): the front-end shows an error instead")
                             .arg(shown(name)));
        return;
    }
    // An unknown codec does not end the check: it is only a doubt, and the plugins for the parts
    // that are known can still be missing.
    for (const QString &codec : sniff.unknownCodecs)
        findings.warning(file, line,
                         QStringLiteral("video %1 (%2) uses codec %3, for which no decoder is "
                                        "known: it may not play")
                             .arg(shown(name), sniff.container, codec));
    const QString plugins = GStreamerPluginFolder();
    // Without a plugin folder there is nothing to compare with, so no plugin is reported rather
    // than all of them.
    if (plugins.isEmpty()) return;
    // Each missing plugin gets its own warning, so a video that lacks two is reported twice.
    for (const QString &plugin : sniff.plugins)
        if (!QFileInfo::exists(plugins + QLatin1Char('/') + plugin))
            findings.warning(file, line,
                             QStringLiteral("video %1 (%2: %3) needs the GStreamer plugin %4, "
                                            "which is not installed here: the front-end shows "
                                            "an error instead")
                                 .arg(shown(name), sniff.container,
                                      sniff.codecs.join(QStringLiteral(", ")), plugin));
}

void checkMusic(CheckContext &c)
{
    for (int track = 1; track <= 2; ++track) {
        const QString name = MusicFile(MusicTrackName(track));
        // The effect is worked out before the file is opened because both warnings below end with
        // it.
        const QString effect = track == 1 ? QStringLiteral("no background music plays")
                                          : QStringLiteral("choosing track 2 plays nothing");
        const std::unique_ptr<QIODevice> wav = DiscPath::open(name);
        if (!wav) {
            c.findings.warning(shown(name), 0, QStringLiteral("missing: %1").arg(effect));
            // Goes on to the next track, so a missing first track does not hide a problem with the
            // second.
            continue;
        }
        if (!ReadWavLayout(*wav))
            c.findings.warning(shown(name), 0,
                               QStringLiteral("not a PCM WAV file the music player reads (8 or 16 "
                                              "bits, one or two channels): %1")
                                   .arg(effect));
    }
}
