// SPDX-License-Identifier: GPL-2.0-or-later
// strip_bench [--redraws N]: CPU time of one tab strip redraw with all five
// sections open and 27 entries in each (most of them clipped below the
// strip), beside the floor measured in the same run: one plain copy of the
// strip's RGB32 buffer.
#include "app/mainwindow.h"
#include "common/files.h"
#include "measure.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
// The bench disc carries no scene pictures (the strip's pictures are set up
// below), so the scene loading stops at its first picture; that error is
// expected and not shown.
class SilentReporter : public ErrorReporter {
public:
    void show(const QString &) override {}
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int redraws = 2000;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--redraws")) redraws = args[++i].toInt();

    QTemporaryDir disc;
    writeFile(disc.path() + "/Engine/Control/Default.txt", "*CDMUSIC\r\nno\r\n*USEGRID\r\nno\r\n");
    writeFile(disc.path() + "/Engine/Control/Ctr.txt", "*spritecount\r\n0\r\n");
    QDir::setCurrent(disc.path());
    DiscPath::clearCache();
    SilentReporter reporter;
    SetErrorReporter(&reporter);

    MainWindow window(nullptr);
    for (int i = 0; i < 10; ++i) {
        QImage header(110, 18, QImage::Format_RGB32);
        header.fill(i < 5 ? qRgb(60, 80, 160) : qRgb(200, 140, 40));
        window.scene.sectionHeaderPictures.item(i).setPicture(header);
        window.scene.sectionHeaderPictures.item(i).prepare();
    }
    window.scene.TabBackSurface = QImage(kStripWidth, kStripHeight, QImage::Format_RGB32);
    window.scene.TabBackSurface.fill(qRgb(30, 40, 70));
    const char kinds[] = "DUPSX";
    for (int k = 1; k <= 5; ++k) {
        QList<QByteArray> lines;
        for (int n = 0; n < kMaxFeatures; ++n)
            lines << kinds[k - 1] + QByteArray::number(n).rightJustified(2, '0') +
                         "Feature title " + QByteArray::number(n);
        window.catalogue.section(k).setLines(lines);
    }
    window.strip.SectionOpen = "11111";

    window.strip.RedrawTabStrip();
    double start = cpuSeconds();
    for (int i = 0; i < redraws; ++i)
        window.strip.RedrawTabStrip();
    const double redraw = (cpuSeconds() - start) / redraws;

    // Floor: one plain copy of the strip's pixels.
    const QImage &src = window.stripView->backBuffer();
    QImage dst(src.size(), src.format());
    const int floorRuns = redraws * 20;
    start = cpuSeconds();
    for (int i = 0; i < floorRuns; ++i) {
        std::memcpy(dst.bits(), src.constBits(), static_cast<size_t>(src.sizeInBytes()));
        asm volatile("" : : "r"(dst.constBits()) : "memory");
    }
    const double floorCost = (cpuSeconds() - start) / floorRuns;

    std::printf("tab strip redraw, all sections open, 5 x 27 entries: %.1f us\n", redraw * 1e6);
    std::printf("floor (one copy of the 121x357 buffer): %.2f us\n", floorCost * 1e6);
    std::printf("ratio: %.0f\n", redraw / floorCost);
    return 0;
}
