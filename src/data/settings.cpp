#include "data/settings.h"

#include "platform/discpath.h"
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
    return QStringLiteral("Engine\\Control\\Default.txt");
}

void Settings::LoadSettings(bool &MusicOff)
{
    LoadSettingsFrom(SettingsFile(), MusicOff);
}

void Settings::LoadSettingsFrom(const QString &file, bool &MusicOff)
{
    cfig.ClearLines();
    cfig.LoadLines(file);
    MusicOff = cfig.ValueOf("*CDMUSIC") != "yes";
    UseGrid = cfig.ValueOf("*USEGRID") == "yes";

    controlbox.ClearLines();
    controlbox.LoadLines(QStringLiteral("Engine\\Control\\Ctr.txt"));
    FeatureCount = FeatureCountOf(controlbox);
}

int FeatureCountOf(const ControlList &controlbox)
{
    return std::clamp(StrToInt(controlbox.ValueOf("*spritecount")), 0, kMaxFeatures);
}
