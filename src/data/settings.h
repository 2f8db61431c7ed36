#pragma once
// The settings file and the disc control file, read once at start-up.
#include "data/controllist.h"
#include "data/featurekeys.h"

#include <QStringList>

// The two override locations of the settings file, in the order they are
// tried: $XDG_CONFIG_HOME/qrax/qrax.tmp (default ~/.config), then
// /etc/qrax/qrax.tmp. Both are only ever read.
QStringList SettingsOverrideFiles();
// The settings file start-up reads: the first override file that exists,
// else the disc's "Engine\Control\Default.txt".
QString SettingsFile();

// A switch of the settings file ("*CDMUSIC", "*USEGRID") is on when its value
// is "yes", exactly: letter case and white space count.
bool SwitchedOn(const QByteArray &value);

// FeatureCount from the disc control file's "*spritecount": a number, clamped
// to 0 .. kMaxFeatures. Raises what reading or parsing the value raises.
int FeatureCountOf(const ControlList &controlbox);

class Settings {
public:
    // Reads the settings file and "Engine\Control\Ctr.txt" and sets
    // MusicOff, UseGrid and FeatureCount. Raises the first error; what was
    // set before it stays set.
    void LoadSettings(bool &MusicOff);
    // The same with a given settings file.
    void LoadSettingsFrom(const QString &file, bool &MusicOff);

    ControlList cfig{ControlList::Strict};
    ControlList controlbox{ControlList::Strict};
    int FeatureCount = 0;
    bool UseGrid = false;
};
