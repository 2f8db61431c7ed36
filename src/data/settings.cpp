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

void Settings::LoadSettings(bool &MusicOff)
{
    cfig.ClearLines();
    QString file = QStringLiteral("Engine\\Control\\Default.txt");
    for (const QString &candidate : SettingsOverrideFiles()) {
        if (DiscPath::isRegularFile(candidate)) {
            file = candidate;
            break;
        }
    }
    cfig.LoadLines(file);
    MusicOff = cfig.ValueOf("*CDMUSIC") != "yes";
    UseGrid = cfig.ValueOf("*USEGRID") == "yes";

    controlbox.ClearLines();
    controlbox.LoadLines(QStringLiteral("Engine\\Control\\Ctr.txt"));
    const int count = StrToInt(controlbox.ValueOf("*spritecount"));
    FeatureCount = std::clamp(count, 0, kMaxFeatures);
}
