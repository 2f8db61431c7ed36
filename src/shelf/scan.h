#pragma once
// What a folder holds for the shelf: the disc images and disc folders in it
// and in its folders, two levels down at most, found by their names and
// kinds alone (no image is opened). Images are files whose names end as
// disc images' do (.iso, .bin, .cue, and the other programs' forms the image
// reader names); a cue sheet stands for the BIN files it names, which are
// not found again. A disc folder is a folder holding the disc's folders; it
// is not looked into. Hidden files and folders are left out.
#include <QList>
#include <QString>

struct DiscCandidate {
    // The image file or disc folder (absolute).
    QString path;
    // Its path from the folder shelved, as the shelf shows it.
    QString name;
    bool isFolder = false;
};

// Every disc image and disc folder of `folder`, sorted by name (ignoring
// letter case, numbers in their order).
QList<DiscCandidate> FindDiscs(const QString &folder);
// Whether a folder of this machine is a disc folder itself.
bool IsDiscFolder(const QString &folder);
// Whether `path` is a folder that is no disc itself but holds one: `qrax
// FOLDER` shelves it.
bool ShelvesFolder(const QString &path);
