#include "app/mainform.h"
#include "page/pagetext.h"
#include "platform/discpath.h"
#include "platform/surfacetext.h"
#include "platform/text.h"
#include "platform/timers.h"
#include "render/entries.h"

namespace {
constexpr int kBaseY = 19;
constexpr int kHeaderPitch = 25;
constexpr int kEntryReserve = 14;
constexpr int kHeaderHit = 16;
constexpr int kEntryHit = 13;
constexpr int kLinePitch = 11;
constexpr int kHeaderX = -2;
constexpr int kTextX = 15;
constexpr int kTextPixels = 7;
constexpr int kRowHeight = 4;

const QByteArray kCaptions[5] = {"Demos", "Utilities", "Previews", "Strategies", "Xtras"};
} // namespace

void TMainForm::createStripControls()
{
    const auto setUp = [this](QTimer &timer, int interval, void (TMainForm::*handler)()) {
        timer.setInterval(interval);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, handler);
    };
    setUp(bouncer, 500, &TMainForm::bouncerTimer);
    setUp(bouncer2, 200, &TMainForm::bouncer2Timer);
    setUp(tabber, 400, &TMainForm::tabberTimer);
    setUp(decellerator, 100, &TMainForm::decelleratorTimer);
    setUp(texter, 1, &TMainForm::texterTimer);

    connect(DXDraw1, &DrawSurface::mousePressed, this, &TMainForm::DXDraw1MouseDown);
    connect(DXDraw1, &DrawSurface::clicked, this, &TMainForm::DXDraw1Click);

    Image1 = DefaultFeaturePicture();

    // What the frame loop calls in this room.
    renderCalls.RedrawTabStrip = [this] { RedrawTabStrip(); };
    renderCalls.LoadPageText = [this](const QByteArray &mode) { LoadPageText(mode); };
    renderCalls.startDecellerator = [this] { EnableTimer(decellerator); };
    renderCalls.stopDecellerator = [this] { decellerator.stop(); };
    renderCalls.startTexter = [this] { EnableTimer(texter); };
}

void TMainForm::ResetRowMap()
{
    strip.screenlist.ClearLines();
    for (int r = 0; r <= kStripHeight / kRowHeight; ++r)
        strip.screenlist.AddLine("*");
}

void TMainForm::MapRows(int top, int bottom, const QByteArray &name)
{
    if (top < 1 || bottom < 1) return;
    const int r0 = top / kRowHeight;
    const int r1 = bottom / kRowHeight;
    if (r1 * kRowHeight > kStripHeight || r1 < 1) return;
    QList<QByteArray> rows = strip.screenlist.lines();
    for (int r = r0; r <= r1 && r < rows.size(); ++r)
        rows[r] = name;
    strip.screenlist.setLines(rows);
}

void TMainForm::DrawSectionLines(int section, int x, int y)
{
    const ControlList &lines = catalogue.section(section);
    const QFont font = surfaceFont(kTextPixels);
    for (int j = 0; j < lines.LineCount(); ++j) {
        const QByteArray line = lines.LineAt(j);
        const int top = y - 5 + kLinePitch * j;
        drawSurfaceText(DXDraw1->backBuffer(), x + 2, top, fromCp1252(line.mid(3)), font,
                        qRgb(255, 255, 255));
        MapRows(top, top + kEntryHit, line);
    }
}

void TMainForm::RedrawTabStrip()
{
    DXDraw1->copyKeyed(scene.TabBackSurface);
    int acc = 0;
    for (int k = 1; k <= 5; ++k) {
        if (k == 1) ResetRowMap();
        const bool open = strip.SectionOpen[k - 1] == '1';
        SceneItem &header = scene.SectionHeaders[static_cast<size_t>(k - 1)];
        header.X = kHeaderX;
        header.Y = kBaseY + 1 + kHeaderPitch * (k - 1) + acc;
        header.Picture = scene.LabelList.at(open ? k - 1 + 5 : k - 1);
        DXDraw1->draw(header.Picture, header.X, header.Y);
        MapRows(header.Y, header.Y + kHeaderHit, kCaptions[k - 1]);
        if (open) {
            DrawSectionLines(k, kTextX, header.Y + kHeaderPitch);
            acc += kEntryReserve * catalogue.section(k).LineCount();
        }
    }
    DXDraw1->present();
}

void TMainForm::DXDraw1MouseDown(Qt::MouseButton, int, int y)
{
    strip.TabPressY = y;
}

void TMainForm::DXDraw1Click()
{
    SelectRow(strip.screenlist.LineAt(strip.TabPressY / kRowHeight));
}

void TMainForm::SelectRow(const QByteArray &name)
{
    int k = 0;
    for (int i = 0; i < 5; ++i)
        if (name == kCaptions[i]) k = i + 1;

    strip.SelectedEntry = name;

    if (k != 0) {
        QByteArray &open = strip.SectionOpen;
        open[k - 1] = open[k - 1] == '1' ? '0' : '1';
        RedrawTabStrip();
        return;
    }
    if (name == "*") return;

    const std::optional<int> n = EntryFeatureNumber(name);
    if (!n) return;
    const QString file = QStringLiteral("Database\\Control\\featur%1.txt").arg(*n);
    if (!DiscPath::fileExists(file)) return;

    if (scene.PagePanel.X >= -9) {
        videopanel->hide();
        BeginPageChange();
        video.VideoPlaying = false;
        frame.PageTextLoaded = false;
    }
    strip.SelectedFeature = *n;
    page.fbox.LoadLines(file);
    EnableTimer(bouncer);
}

void TMainForm::tabberTimer()
{
    tabber.stop();
    RunAction(strip.PendingLauncher);
    strip.PendingLauncher = -1;
}
