#pragma once
// Where the shelf keeps what it keeps: the freedesktop thumbnail cache it
// shares with the file managers, and the list of the discs opened before.
#include <QString>

// $XDG_CACHE_HOME/thumbnails (default ~/.cache/thumbnails).
QString ThumbnailFolder();
// $XDG_STATE_HOME/qrax/recent (default ~/.local/state/qrax/recent).
QString RecentFile();
// The sample disc where it is installed beside the program (share/qrax/disc
// of its prefix, or the build's disc folder); empty when there is none.
QString SampleDiscFolder();
