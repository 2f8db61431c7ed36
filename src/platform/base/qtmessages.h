#pragma once
// Qt's messages as the programs without windows (the checker, the
// thumbnailer) pass them on: Qt's start-up looks for its runtime folder and
// complains when XDG_RUNTIME_DIR is unset (a root shell, a build machine, a
// file manager's sandbox), though these programs use no such folder; that
// complaint is dropped, every other message goes on as before.
void QuietRuntimeFolderMessage();
