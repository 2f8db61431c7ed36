#pragma once
// Cue sheets of BIN/CUE disc images: the FILE, TRACK and INDEX commands (and
// REM SESSION, to see a multi-session disc); every other command is skipped.
// Lines end in CR LF or LF; commands and track modes in any letter case.
#include "platform/disc/sectorsource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

enum class TrackMode { Mode1_2048, Mode1_2352, Mode2_2352, Mode2_2336, Audio, Other };

struct CueFile {
    QString name;    // as written, quotes removed
    QByteArray type; // BINARY, WAVE, MOTOROLA, ... in upper case
    int line = 0;
};

struct CueTrack {
    int number = 0;
    TrackMode mode = TrackMode::Other;
    QByteArray modeName; // as written, e.g. "MODE1/2352"
    int file = 0;        // index into CueSheet::files
    // Frames (1/75 s) from the start of the track's file; -1 when not given.
    qint64 index00 = -1;
    qint64 index01 = -1;
    int line = 0;
};

struct CueSheet {
    QList<CueFile> files;
    QList<CueTrack> tracks;
    int sessions = 1;    // the highest REM SESSION number
    int sessionLine = 0; // where it was given
};

struct CueParse {
    CueSheet sheet;
    QString error; // empty when the sheet was read
    int errorLine = 0;
};

CueParse ParseCueSheet(const QByteArray &text);

// Where the user data of a data track's sectors stands; none for audio and
// modes not read.
std::optional<SectorLayout> CueDataLayout(TrackMode mode);
