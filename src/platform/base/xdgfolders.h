#pragma once
// The user's folders of the XDG base directory rules. A variable set to an
// absolute path names its folder; unset, empty or relative, it is ignored
// and the default below the home folder stands.
#include <QString>

enum class XdgFolder {
    Config,  // $XDG_CONFIG_HOME, or ~/.config
    Data,    // $XDG_DATA_HOME, or ~/.local/share
    Cache,   // $XDG_CACHE_HOME, or ~/.cache
    State,   // $XDG_STATE_HOME, or ~/.local/state
    Runtime, // $XDG_RUNTIME_DIR; it has no default: empty
};

QString xdgFolder(XdgFolder which);
