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
int FeatureCountOf(const ControlList &controlFile);

class Settings {
public:
    // Reads the settings file and "Engine\Control\Ctr.txt" and sets
    // musicOff, the grid and FeatureCount. Raises the first error; what was
    // set before it stays set.
    void load(bool &musicOff);
    // The same with a given settings file.
    void loadFrom(const QString &file, bool &musicOff);

    ControlList settingsFile{ControlList::Strict};
    ControlList controlFile{ControlList::Strict};
    int FeatureCount = 0;
    // Whether the main view shows the grid: as the settings file says, until
    // switched (which the settings file's lines then say too).
    bool useGrid() const { return m_useGrid; }
    void switchGrid(bool on);

private:
    bool m_useGrid = false;
};
