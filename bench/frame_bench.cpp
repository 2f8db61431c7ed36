// SPDX-License-Identifier: GPL-2.0-or-later
// frame_bench [DISC] [--frames N] [--dump FILE]: CPU time of one main-view
// frame on a 27-feature disc with grid, background sprites and an open page
// showing all action buttons, a hovered caption and the video controls,
// beside the floor measured in the same run: one plain copy of the view's
// RGB32 buffer plus a plain copy of the visible pixels of every drawn item.
//
// DISC is a built sample disc (default: the one of this build); it is copied
// to a temporary folder and raised to 27 features there.
#include "app/mainwindow.h"
#include "benchdisc.h"
#include "data/random.h"
#include "measure.h"
#include "platform/desktop/errorreporter.h"
#include "platform/disc/discpath.h"
#include "scene/pagelayout.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

class SilentReporter : public ErrorReporter {
public:
    void show(const QString &text) override
    {
        std::fprintf(stderr, "frame_bench: %s\n", qPrintable(text));
        failed = true;
    }
    bool failed = false;
};

// The timed loops, kept out of line so that an instruction count can name
// them (callgrind_annotate --inclusive=yes).
__attribute__((noinline)) void benchFrames(MainWindow &window, int frames)
{
    for (int i = 0; i < frames; ++i)
        window.frameLoop.onFrame();
}

using Drawn = std::vector<std::pair<const PictureItem *, QRect>>;

__attribute__((noinline)) void benchFloor(const QImage &from, QImage &to, const Drawn &drawn,
                                          int frames)
{
    for (int i = 0; i < frames; ++i) {
        std::memcpy(to.bits(), from.constBits(), static_cast<size_t>(from.sizeInBytes()));
        for (const auto &[picture, r] : drawn) {
            const QImage &src = picture->drawable();
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(to.scanLine((y + i) % kViewHeight), src.constScanLine(y) + r.left() * 4,
                            static_cast<size_t>(r.width()) * 4);
        }
    }
}

// The clipped rectangle of a picture drawn at x, y on the view.
QRect visible(const SceneItem &item, int x, int y)
{
    return QRect(x, y, item.width(), item.height()) & QRect(0, 0, kViewWidth, kViewHeight);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString source = QStringLiteral(QRAX_SAMPLE_DISC_DIR);
    QString dump;
    int frames = 3000;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--frames") && i + 1 < args.size())
            frames = args[++i].toInt();
        else if (args[i] == QLatin1String("--dump") && i + 1 < args.size())
            dump = args[++i];
        else
            source = args[i];
    }

    QTemporaryDir disc;
    if (!makeBenchDisc(source, disc)) return 2;

    SilentReporter reporter;
    SetErrorReporter(&reporter);
    ResetRandomSeed();
    MainWindow window(nullptr);
    if (reporter.failed || window.settings.FeatureCount != 27 || !window.settings.useGrid()) {
        std::fprintf(stderr, "frame_bench: the disc did not load as a 27-feature grid disc\n");
        return 2;
    }
    window.show();

    Scene &s = window.scene;
    PageChange &change = window.pageChange;
    const PointerTrack &track = window.frameLoop.track;

    // Items the frame draws in the present state, clipped to the view.
    const auto drawnItems = [&] {
        Drawn drawn;
        const auto add = [&](const SceneItem &item, int x, int y) {
            const QRect r = visible(item, x, y);
            if (item.Picture && !r.isEmpty())
                drawn.emplace_back(item.Picture, r.translated(-x, -y));
        };
        for (const SceneItem &b : s.BgSprites)
            add(b, b.X, b.Y);
        if (s.PageBanner.X > 0 && !track.spriteHovered) {
            for (int i = 0; i < 8; ++i)
                add(s.ActionButtons[i], s.ActionButtons[i].X, s.ActionButtons[i].Y);
            if (track.target >= 0 && track.target < 8) {
                const SceneItem &c = s.ActionCaptions[track.target];
                const SceneItem &b = s.ActionButtons[track.target];
                add(c, c.X - kCaptionGap - c.width(), b.Y - kCaptionAboveMiddle + b.height() / 2);
            }
            add(s.ListTopMarker, s.ListTopMarker.X, s.ListTopMarker.Y);
            add(s.ListBottomMarker, s.ListBottomMarker.X, s.ListBottomMarker.Y);
        }
        for (int n = 0; n < 27; ++n)
            add(s.Sprites[n], s.Sprites[n].X, s.Sprites[n].Y);
        add(s.PagePanel, s.PagePanel.X, s.PagePanel.Y);
        add(s.FeaturePicture, s.FeaturePicture.X + kFeaturePictureDX,
            s.FeaturePicture.Y + kFeaturePictureDY);
        if (s.PagePanel.X > -s.PagePanel.width()) add(s.PageBanner, s.PageBanner.X, s.PageBanner.Y);
        add(s.ControlBar, s.ControlBar.X, s.ControlBar.Y);
        if (window.page.videoControlsOn)
            for (const SceneItem *c :
                 {&s.PauseControl, &s.PlayControl, &s.RewControl, &s.FfwControl})
                add(*c, c->X, c->Y);
        return drawn;
    };

    // Frame cost against the floor; the floor's items are taken from the
    // state after the timed frames (the drawn set does not change between
    // frames in these scenes, only positions).
    const auto measure = [&](const char *label) {
        const double t0 = cpuSeconds();
        benchFrames(window, frames);
        const double frameCost = (cpuSeconds() - t0) / frames;

        const auto drawn = drawnItems();
        const QImage from = window.mainView->frontBuffer().copy();
        QImage to(from.size(), from.format());
        qint64 pixels = 0;
        for (const auto &item : drawn)
            pixels += static_cast<qint64>(item.second.width()) * item.second.height();
        const double t1 = cpuSeconds();
        benchFloor(from, to, drawn, frames);
        const double floorCost = (cpuSeconds() - t1) / frames;
        std::printf("%s: frame %.1f us, floor %.1f us (%zu items, %lld item pixels), ratio %.2f "
                    "(target 2 or less)\n",
                    label, frameCost * 1e6, floorCost * 1e6, drawn.size(),
                    static_cast<long long>(pixels), frameCost / floorCost);
    };

    // 1. The open page: the sprites have flown away, the page is at rest with
    // all buttons offered and the video controls shown, and the pointer is on
    // action button 3 so that its caption is drawn.
    change.spritesAway = true;
    for (SceneItem &sprite : s.Sprites)
        sprite.Y = 900;
    change.pageOpen = true;
    window.page.textLoaded = true;
    window.page.videoControlsOn = true;
    window.page.ActionFlags = "111111111";
    s.PagePanel.X = s.FeaturePicture.X = 33;
    s.PageBanner.X = 38;
    window.frameLoop.slide.placeVideoControls();
    window.frameLoop.pointerMoved(kViewWidth - 20, 45);
    window.frameLoop.onFrame();
    window.frameLoop.pointerMoved(kViewWidth - 20, s.ActionButtons[3].Y + 3);
    window.frameLoop.onFrame();
    if (track.target != 3) {
        std::fprintf(stderr, "frame_bench: the hovered button is %d, not 3\n", track.target);
        return 2;
    }
    measure("open page");
    if (!dump.isEmpty()) window.mainView->frontBuffer().save(dump + QStringLiteral("-page.png"));

    // 2. The drifting row: page closed, every sprite back in the view.
    change.pageOpen = false;
    change.pageClosing = true;
    change.spritesAway = false;
    window.frameLoop.pointerMoved(120, 400);
    for (int i = 0; i < 200; ++i)
        window.frameLoop.onFrame();
    measure("drifting row");
    if (!dump.isEmpty()) window.mainView->frontBuffer().save(dump + QStringLiteral("-row.png"));
    return 0;
}
