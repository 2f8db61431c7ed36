/*
 * Fills the two line lists of Settings and derives the switches and the feature count from them.
 * LoadSettings picks the settings file and hands it to LoadSettingsFrom, which sets both switches
 * before it turns to the control file, so an error there does not undo them.
 */
#include "data/settings.h"

#include "data/discfiles.h"
#include "data/featurekeys.h"

#include "platform/disc/discpath.h"
#include <QDir>

#include <algorithm>

QStringList SettingsOverrideFiles()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return {config + QStringLiteral("/qrax/qrax.tmp"), QStringLiteral("/etc/qrax/qrax.tmp")};
}

QString SettingsFile()
{
    for (const QString &candidate : SettingsOverrideFiles())
        if (DiscPath::isRegularFile(candidate)) return candidate;
    return QLatin1String(kDefaultSettingsFile);
}

void Settings::LoadSettings(bool &MusicOff)
{
    LoadSettingsFrom(SettingsFile(), MusicOff);
}

void Settings::LoadSettingsFrom(const QString &file, bool &MusicOff)
{
    cfig.ClearLines();
    cfig.LoadLines(file);
    MusicOff = !SwitchedOn(cfig.ValueOf(kCdMusic));
    UseGrid = SwitchedOn(cfig.ValueOf(kUseGrid));

    controlbox.ClearLines();
    controlbox.LoadLines(QLatin1String(kControlFile));
    FeatureCount = FeatureCountOf(controlbox);
}

bool SwitchedOn(const QByteArray &value)
{
    return value == "yes";
}

int FeatureCountOf(const ControlList &controlbox)
{
    // Parsing comes before clamping, so text that is no number raises, while 40 gives 27 and -3
    // gives 0.
    return std::clamp(StrToInt(controlbox.ValueOf(kSpriteCount)), 0, kMaxFeatures);
}
