/*
 * Finds the settings file, reads it and the disc's control file into two lists, and takes the
 * music switch, the grid switch and the feature count from them.
 */
#include "data/settings.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"

#include "platform/base/xdgfolders.h"
#include "platform/disc/discpath.h"

#include <algorithm>

QStringList SettingsOverrideFiles()
{
    return {xdgFolder(XdgFolder::Config) + QStringLiteral("/qrax/qrax.tmp"),
            QStringLiteral("/etc/qrax/qrax.tmp")};
}

QString SettingsFile()
{
    for (const QString &candidate : SettingsOverrideFiles())
        if (DiscPath::isRegularFile(candidate)) return candidate;
    return QLatin1String(kDefaultSettingsFile);
}

void Settings::load(bool &musicOff)
{
    loadFrom(SettingsFile(), musicOff);
}

void Settings::loadFrom(const QString &file, bool &musicOff)
{
    settingsFile.ClearLines();
    settingsFile.LoadLines(file);
    // Anything but an exact "yes" turns the music off, an empty value included.
    musicOff = !SwitchedOn(settingsFile.ValueOf(kCdMusic));
    m_useGrid = SwitchedOn(settingsFile.ValueOf(kUseGrid));

    // Comes after both switches are set, so an error here leaves them set and FeatureCount as it
    // was.
    controlFile.ClearLines();
    controlFile.LoadLines(QLatin1String(kControlFile));
    FeatureCount = FeatureCountOf(controlFile);
}

bool SwitchedOn(const QByteArray &value)
{
    return value == "yes";
}

void Settings::switchGrid(bool on)
{
    m_useGrid = on;
    settingsFile.SetValue(kUseGrid, on ? "yes" : "no");
}

int FeatureCountOf(const ControlList &controlFile)
{
    // The clamp covers only numbers that parse: "-3" gives 0, but text that is no number raises
    // before it.
    return std::clamp(StrToInt(controlFile.ValueOf(kSpriteCount)), 0, kMaxFeatures);
}
