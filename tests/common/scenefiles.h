#pragma once
// The files the scene set-up loads, written into a fixture disc.
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/scenepictures.h"
#include "platform/disc/discpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

// Writes every picture the scene set-up loads (small plain bitmaps, for
// features 0..26) and one-entry banner control files into the disc in the
// working directory (into folders already there in any letter case), leaving
// files that are already there alone, and adds the placement
// keys "*xmethod", "*ymethod" and "*bgymethod" to the end of an existing
// Engine/Control/Ctr.txt that lacks them. For tests whose disc is about
// something else but whose main window loads the whole scene.
inline void writeSceneFiles()
{
    const QStringList pictures = ScenePictureFiles(kMaxFeatures, true);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(40, 80, 120));
    DiscPath::clearCache();
    for (const QString &name : pictures) {
        const QString file = DiscPath::resolve(name);
        if (QFileInfo::exists(file)) continue;
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!img.save(file, "BMP")) qFatal("cannot write fixture %s", qPrintable(file));
    }
    for (int k = 1; k <= 3; ++k) {
        const QString file = DiscPath::resolve(BannerFile(k));
        if (QFileInfo::exists(file)) continue;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture %s", qPrintable(file));
        f.write("*1\r\nnone.gif\r\nhttp://www.banner.example/\r\n");
    }
    QFile ctr(DiscPath::resolve(QLatin1String(kControlFile)));
    if (ctr.open(QIODevice::ReadWrite)) {
        const QByteArray text = ctr.readAll().toLower();
        ctr.seek(ctr.size());
        if (!text.isEmpty() && !text.endsWith('\n')) ctr.write("\r\n");
        for (const char *key : {"*xmethod", "*ymethod", "*bgymethod"})
            if (!text.contains(QByteArray(key) + "\r") && !text.contains(QByteArray(key) + "\n"))
                ctr.write(QByteArray(key) + "\r\n0\r\n");
    }
    DiscPath::clearCache();
}
