/*
 * A scene's control texts and bitmaps are generated in code and written into a temporary disc
 * folder, so tests need no picture files. The options decide the counts, sizes and key values; one
 * function writes the control files first and then draws the pictures through a shared helper that
 * can leave some out. Body colours follow from an item's number, so a pixel in the back buffer
 * tells which picture was drawn there.
 */
#pragma once
// A small but complete scene disc: control files plus every picture the scene
// set-up loads. Pictures carry key-coloured borders and a marker pixel so that
// a wrong key colour or an off-by-one position shows in the back buffer.
#include "common/testutil.h"

#include <QMap>
#include <QPainter>

// The defaults give a full disc with three features. The method values and key names are raw text
// copied into Ctr.txt unchecked, so a test can also put unusual values there.
struct SceneDiscOptions {
    int featureCount = 3;
    bool useGrid = true;
    QByteArray xmethod = "0";
    QByteArray ymethod = "100";
    QByteArray bgymethod = "100";
    // Sprite picture sizes; missing entries are 40x30.
    QList<QSize> spriteSizes;
    // Three background pictures are written whatever the length of this list: a missing size
    // becomes 30x20, and entries after the third are ignored.
    QList<QSize> bgSizes{{30, 20}, {35, 20}, {40, 20}};
    // "*xpr" n and "*bgxpr" n values; a missing one is left out of Ctr.txt.
    QMap<int, QByteArray> xpr;
    // These names go into Ctr.txt only. The BGspr pictures keep a black border whatever is named
    // here.
    QMap<int, QByteArray> bgxpr{{0, "clBlack"}, {1, "clBlack"}, {2, "clBlack"}};
    // Pictures left off the disc (design names).
    QStringList missing;
};

// A picture of one colour with a border of another and a marker pixel at
// (2, 2); the top-left pixel is the border colour.
inline QImage scenePicture(QSize size, QRgb body, QRgb border, int borderWidth = 2)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(border);
    QPainter p(&img);
    // With the default border a 40x30 picture has its body at x 2..37 and y 2..27, so the marker
    // is the first body pixel. With a border of 4 the marker lies inside the border instead.
    p.fillRect(QRect(borderWidth, borderWidth, size.width() - 2 * borderWidth,
                     size.height() - 2 * borderWidth),
               QColor::fromRgb(body));
    // The painter must be finished before setPixel writes to the same image directly.
    p.end();
    if (size.width() > 4 && size.height() > 4) img.setPixel(2, 2, qRgb(255, 255, 255));
    return img;
}

inline QRgb spriteColour(int n, bool highlight)
{
    // Steps of 47 degrees keep neighbours apart and repeat no hue before n = 360: 1 gives 47, 7
    // gives 329, and 8 gives 376, which wraps to 16. The highlighted picture has the same hue,
    // only brighter.
    const int h = (n * 47) % 360;
    QColor c = QColor::fromHsv(h, 200, highlight ? 255 : 170);
    return c.rgb();
}

// Files are added or overwritten but not removed, so a second call on the same disc with fewer
// features or more missing names leaves the earlier files in place.
inline void writeSceneDisc(const FixtureDisc &disc, const SceneDiscOptions &o)
{
    // The option changes only this setting; grid.bmp is written in both cases.
    disc.writeLines(QStringLiteral("Engine/Control/Default.txt"),
                    {"*CDMUSIC", "no", "*USEGRID", o.useGrid ? "yes" : "no"});
    // Keys and values alternate, one per line, so they must be appended in pairs. The maps are
    // walked in ascending key order, which keeps the file the same from run to run.
    QList<QByteArray> ctr{"*spritecount", QByteArray::number(o.featureCount),
                          "*xmethod",     o.xmethod,
                          "*ymethod",     o.ymethod,
                          "*bgymethod",   o.bgymethod};
    for (auto it = o.xpr.begin(); it != o.xpr.end(); ++it)
        ctr << "*xpr" + QByteArray::number(it.key()) << it.value();
    for (auto it = o.bgxpr.begin(); it != o.bgxpr.end(); ++it)
        ctr << "*bgxpr" + QByteArray::number(it.key()) << it.value();
    disc.writeLines(QStringLiteral("Engine/Control/Ctr.txt"), ctr);
    // Banner files with one entry each: the banner set-up makes no draw.
    for (int k = 1; k <= 3; ++k)
        disc.writeLines(QStringLiteral("Database/Control/gban%1.txt").arg(k),
                        {"*1", "none.gif", "http://www.banner.example/"});

    const auto put = [&](const QString &name, const QImage &img) {
        // The name must match in full, with folder, extension and letter case. Control files do
        // not pass through here and cannot be left out this way.
        if (!o.missing.contains(name)) disc.writeImage(name, img);
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int n = 0; n < o.featureCount; ++n) {
        disc.writeLines(QStringLiteral("Database/Control/featur%1.txt").arg(n),
                        {"*FeatureTitle", "Feature " + QByteArray::number(n), "*Demo Path", "*NONE",
                         "*Patches Path", "*NONE", "*Tools Path", "*NONE", "*FeatureImage", "*NONE",
                         "*StrategyGif", "*NONE", "*AVMoviePath", "*NONE", "*MapsGif", "*NONE"});
        const QSize size = n < o.spriteSizes.size() ? o.spriteSizes.at(n) : QSize(40, 30);
        // A sprite without an entry gets a black border although Ctr.txt has no key line for it.
        // Only "clRed" changes the border; another name is written to Ctr.txt but drawn with
        // black.
        const QByteArray key = o.xpr.value(n, "clBlack");
        const QRgb keyColour = key == "clRed" ? qRgb(255, 0, 0) : black;
        put(QStringLiteral("Database/Images/ImageA%1.bmp").arg(n),
            scenePicture(size, spriteColour(n, false), keyColour));
        put(QStringLiteral("Database/Images/ImageB%1.bmp").arg(n),
            scenePicture(size, spriteColour(n, true), keyColour));
        // The blue part tells banners apart up to n = 30 (250); at 31 it would be 257, of which
        // qRgb keeps only the low eight bits, 1.
        put(QStringLiteral("Database/Images/Banner%1.bmp").arg(n),
            scenePicture(QSize(150, 25), qRgb(200, 160, 40 + 7 * n), qRgb(0, 255, 255)));
    }
    put(QStringLiteral("Engine/Images/botbar.bmp"),
        scenePicture(QSize(518, 40), qRgb(60, 60, 80), black));
    put(QStringLiteral("Engine/Images/leftbar.bmp"),
        scenePicture(QSize(137, 497), qRgb(70, 60, 60), black));
    // Drawn by hand, without border or marker: lines at every 20th pixel from 0 leave cells of
    // 19x19, and a narrower last column of 17 pixels after the line at x = 500.
    QImage grid(518, 440, QImage::Format_RGB32);
    grid.fill(qRgb(20, 40, 60));
    for (int y = 0; y < 440; y += 20)
        for (int x = 0; x < 518; ++x)
            grid.setPixel(x, y, qRgb(40, 90, 120));
    for (int x = 0; x < 518; x += 20)
        for (int y = 0; y < 440; ++y)
            grid.setPixel(x, y, qRgb(40, 90, 120));
    put(QStringLiteral("Engine/Images/grid.bmp"), grid);
    put(QStringLiteral("Engine/Images/framebar.bmp"),
        scenePicture(QSize(121, 357), qRgb(30, 30, 50), qRgb(90, 90, 140)));
    for (int k = 0; k < 5; ++k) {
        put(QStringLiteral("Engine/Images/HeaderA%1.bmp").arg(k),
            scenePicture(QSize(100, 20), qRgb(40, 40 * k, 120), white));
        put(QStringLiteral("Engine/Images/HeaderB%1.bmp").arg(k),
            scenePicture(QSize(100, 20), qRgb(120, 40 * k, 40), white));
    }
    const QRgb magenta = qRgb(255, 0, 255);
    // 301 wide: from its start at -311 the page comes to rest at 33, where
    // its text is loaded.
    put(QStringLiteral("Engine/Images/Window.bmp"),
        scenePicture(QSize(301, 280), qRgb(30, 50, 110), magenta, 4));
    put(QStringLiteral("Engine/Images/window2.bmp"),
        scenePicture(QSize(300, 240), qRgb(30, 90, 60), qRgb(0, 128, 128), 4));
    put(QStringLiteral("Database/Images/th_yoshi.bmp"),
        scenePicture(QSize(120, 20), qRgb(230, 200, 40), black));
    put(QStringLiteral("Engine/Images/Ctrlbar.bmp"),
        scenePicture(QSize(200, 30), qRgb(150, 150, 170), white));
    const char *controls[] = {"pause", "rew", "ffw", "play", "stop"};
    int shade = 0;
    for (const char *c : controls) {
        put(QStringLiteral("Engine/Images/%1.bmp").arg(QLatin1String(c)),
            scenePicture(QSize(30, 20), qRgb(60 + 30 * shade, 200, 60), white));
        ++shade;
    }
    put(QStringLiteral("Engine/Images/topswipe.bmp"),
        scenePicture(QSize(40, 10), qRgb(250, 120, 0), white));
    put(QStringLiteral("Engine/Images/botswipe.bmp"),
        scenePicture(QSize(40, 10), qRgb(0, 120, 250), white));
    for (int n = 0; n < 3; ++n)
        put(QStringLiteral("Database/Images/BGspr%1.bmp").arg(n),
            scenePicture(o.bgSizes.value(n, QSize(30, 20)), qRgb(90, 90, 30 + 60 * n), black));
    // Numbering starts at 1 here, and the colours stay in range to the end: at k = 8 the tab has
    // red 240 and blue 15.
    for (int k = 1; k <= 8; ++k) {
        put(QStringLiteral("Engine/Images/ctab%1.bmp").arg(k),
            scenePicture(QSize(90, 24), qRgb(30 * k, 100, 255 - 30 * k), qRgb(0, 255, 0)));
        put(QStringLiteral("Engine/Images/ccap%1.bmp").arg(k),
            scenePicture(QSize(70, 16), qRgb(255, 30 * k, 100), qRgb(0, 0, 255)));
    }
}
