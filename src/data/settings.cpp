#include "data/settings.h"
#include "app/mainform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QStringList SettingsOverrideFiles()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return {config + QStringLiteral("/qrax/qrax.tmp"), QStringLiteral("/etc/qrax/qrax.tmp")};
}

void TMainForm::LoadSettings()
{
    settings.cfig.ClearLines();
    QString file = QStringLiteral("Engine\\Control\\Default.txt");
    for (const QString &candidate : SettingsOverrideFiles()) {
        if (QFileInfo(candidate).isFile()) {
            file = candidate;
            break;
        }
    }
    settings.cfig.LoadLines(file);
    music.MusicOff = settings.cfig.ValueOf("*CDMUSIC") != "yes";
    settings.UseGrid = settings.cfig.ValueOf("*USEGRID") == "yes";

    settings.controlbox.ClearLines();
    settings.controlbox.LoadLines(QStringLiteral("Engine\\Control\\Ctr.txt"));
    const int count = StrToInt(settings.controlbox.ValueOf("*spritecount"));
    // The sprite table holds 27 features; a larger count is clamped.
    settings.FeatureCount = std::clamp(count, 0, kMaxFeatures);
}
