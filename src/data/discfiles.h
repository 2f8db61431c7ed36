#pragma once
// Where things stand on a disc: the names of its control files, pictures,
// videos and music as the front-end and the disc checker read them. Names
// use the disc's own backslashes; DiscPath finds them in any letter case.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether the disc read now is a disc of this kind: it holds an "Engine" or
// a "Database" folder (a disc missing the other is a damaged one).
bool IsDiscOfThisKind();

// The value of a feature file's key that stands for "none here".
inline constexpr char kNone[] = "*NONE";

// The disc's settings and the control file of the views.
inline constexpr char kDefaultSettingsFile[] = "Engine\\Control\\Default.txt";
inline constexpr char kControlFile[] = "Engine\\Control\\Ctr.txt";

// Feature n's file, "Database\Control\featurN.txt", as the page and the tab
// strip name it; the catalogue and a Utilities entry name the same file
// "database/control/featurN.txt" (a message shows the name as written).
QString FeatureFile(int n);
QString CatalogueFeatureFile(int n);
// Banner slot k's file (k = 1..3), "Database\Control\gbanK.txt".
QString BannerFile(int k);
// A feature picture named by "*FeatureImage".
QString FeaturePictureFile(const QByteArray &name);
// The size of the built-in picture a page shows where no file of that name
// is on the disc.
inline constexpr int kDefaultFeaturePictureSize = 105;
// A video named by a feature file.
QString VideoFile(const QByteArray &name);
// A music track named "track1.wav" or "track2.wav".
QString MusicFile(const QByteArray &track);
// The music track the settings choose: 1 or 2.
QByteArray MusicTrackName(int track);

// The pictures of the windows beside the main view.
inline constexpr char kLauncherBackgroundFile[] = "Engine\\Images\\shellbg.bmp";
inline constexpr char kCreditsPictureFile[] = "Engine\\Images\\credits.bmp";
