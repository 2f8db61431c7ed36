#pragma once
// A cheap look at a video file: its container and codecs from the first bytes,
// and the GStreamer plugins the front-end's media layer needs to play it.
// Opening the file with the media layer itself would need an event loop and
// the whole multimedia stack; this reads at most the file's first 256 KiB.
#include <QIODevice>
#include <QString>
#include <QStringList>

struct VideoSniff {
    // "AVI", "Ogg", "Matroska", "MP4", or empty when the container is not one
    // the media layer is known to open.
    QString container;
    // The codecs found, as their tags ("MJPG", "PCM", "theora", "V_VP8", ...).
    QStringList codecs;
    // Codecs found whose decoder is not known to the checker.
    QStringList unknownCodecs;
    // Plugin files (such as "libgstjpeg.so") the container and codecs need.
    QStringList plugins;
};

VideoSniff SniffVideo(QIODevice &file);

// The folder of the installed GStreamer plugins, or empty when none is found
// (the checker then judges containers and codecs only).
QString GStreamerPluginFolder();
