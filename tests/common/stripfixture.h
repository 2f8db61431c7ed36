#pragma once
// A main window on a small fixture disc, with the pictures the tab strip and
// the feature page draw set up by the test itself: header pictures, the strip
// background, both page window pictures and the title banners.
#include "app/mainwindow.h"
#include "common/disclines.h"
#include "common/recordingreporter.h"
#include "common/testutil.h"

#include <memory>

class MainFormFixture {
public:
    explicit MainFormFixture(const QList<Lines> &features = {})
    {
        disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "no", "*USEGRID", "no"});
        disc.writeLines("Engine/Control/Ctr.txt",
                        {"*spritecount", QByteArray::number(features.size()), "*xmethod", "-1",
                         "*ymethod", "-1", "*bgymethod", "-1"});
        for (int n = 0; n < features.size(); ++n)
            disc.writeLines(QStringLiteral("Database/Control/featur%1.txt").arg(n), features[n]);
        form = std::make_unique<MainWindow>(nullptr);
        // Loading steps this fixture gives no files for may have reported.
        reporter.messages.clear();
        setUpPictures();
    }

    MainWindow &operator*() const { return *form; }
    MainWindow *operator->() const { return form.get(); }

    RecordingReporter reporter;
    FixtureDisc disc;
    std::unique_ptr<MainWindow> form;

private:
    void setUpPictures()
    {
        Scene &scene = form->scene;
        // Header pictures: a coloured bar on the white key, a notch marks
        // the expanded state.
        for (int i = 0; i < 10; ++i) {
            QImage img(110, 18, QImage::Format_RGB32);
            img.fill(qRgb(255, 255, 255));
            const int k = i % 5;
            const QRgb bar =
                i < 5 ? qRgb(40 + 40 * k, 60, 160 - 20 * k) : qRgb(200, 120 + 20 * k, 40);
            for (int y = 2; y < 16; ++y)
                for (int x = 2; x < 96 - (i < 5 ? 0 : 8); ++x)
                    img.setPixel(x, y, bar);
            PictureItem &item = scene.sectionHeaderPictures.item(i);
            item.setPicture(img);
            item.prepare();
        }
        QImage back(kStripWidth, kStripHeight, QImage::Format_RGB32);
        for (int y = 0; y < kStripHeight; ++y)
            for (int x = 0; x < kStripWidth; ++x)
                back.setPixel(x, y, qRgb(20 + x / 4, 30 + y / 8, 70));
        scene.TabBackSurface = back;

        // Page window pictures (300 px wide) and banners.
        for (int i : {0, 11}) {
            QImage img(300, 250, QImage::Format_RGB32);
            img.fill(i == 0 ? qRgb(90, 90, 120) : qRgb(120, 90, 90));
            scene.pagePictures.item(i).setPicture(img);
            scene.pagePictures.item(i).prepare();
        }
        for (int n = 0; n < scene.titleBannerPictures.count(); ++n) {
            QImage img(80, 20, QImage::Format_RGB32);
            img.fill(qRgb(n, 100, 200));
            scene.titleBannerPictures.item(n).setPicture(img);
        }
        scene.PagePanel.Picture = scene.pagePictures.at(11);
        scene.PagePanel.X = -351;
        scene.PageBanner.Picture = scene.pagePictures.at(1);
        scene.FeaturePicture.Picture = scene.pagePictures.at(9);
    }
};
