#pragma once
// The checker's passes, run in the order of the front-end's start-up and
// then of what the pages, the strip and the music read later. Each pass reads
// what the ones before it left in the context.
#include "context.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// discsettings.cpp: the settings file, and the control file of the views
// (the feature count, the placement methods, the key colours).
void checkSettings(CheckContext &c);
void checkControlFile(CheckContext &c);

// features.cpp: the feature files: the catalogue they make at start-up, the
// page each opens, and the tab strip's rows for their entries.
void checkCatalogue(CheckContext &c);
void checkPages(CheckContext &c);
void checkStrip(CheckContext &c);

// pictures.cpp: the pictures start-up loads for the scene and the windows
// beside the main view.
void checkScenePictures(CheckContext &c);
void checkWindows(CheckContext &c);

// banners.cpp: the three banner files and every entry a slot can show.
void checkBanners(CheckContext &c);

// layout.cpp: where start-up places the sprites and which banner
// entries it picks, and the --list text of that and of the catalogue.
void placeStartLayout(CheckContext &c, StartLayoutSeen &layout);
QStringList listing(const CheckContext &c, const StartLayoutSeen &layout);

// launchlists.cpp: targets, launch lists and the launcher window.
// The launch list of the current page with the most names.
struct LaunchListSeen {
    QByteArray key;
    int line = 0;
    int names = 0;
};
// A target handed to OpenTarget.
void checkTarget(Findings &findings, const QString &file, int line, const QByteArray &target);
// A launch list; the page's list with the most names is kept in `longest`.
void checkLaunchList(Findings &findings, const QString &file, int line, const QByteArray &key,
                     const QByteArray &list, LaunchListSeen &longest);
// The launcher window of a page, the size of the picture the page shows,
// against the buttons of its longest launch list.
void checkLauncherWindow(Findings &findings, const QString &file, int line, const QString &picture,
                         QSize window, const LaunchListSeen &longest);

// media.cpp: a page's videos and the music tracks.
void checkVideo(Findings &findings, const QString &file, int line, const QByteArray &video);
void checkMusic(CheckContext &c);
