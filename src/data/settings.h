#pragma once
#include <QStringList>

// The two override locations of the settings file, in the order they are
// tried: $XDG_CONFIG_HOME/qrax/qrax.tmp (default ~/.config), then
// /etc/qrax/qrax.tmp. Both are only ever read.
QStringList SettingsOverrideFiles();
