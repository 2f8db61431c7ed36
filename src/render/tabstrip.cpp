#include "render/tabstrip.h"

#include "app/mainform.h"
#include "platform/discpath.h"
#include "platform/surfacetext.h"
#include "platform/text.h"
#include "platform/timers.h"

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

TabStrip::TabStrip(TMainForm &form) : m_form(form)
{
    tabber.setInterval(400);
    tabber.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tabber, &QTimer::timeout, &tabber, [this] { tabberTimer(); });
}

void TabStrip::connectControls()
{
    QObject::connect(
        m_form.DXDraw1, &DrawSurface::mousePressed, &tabber,
        [this](Qt::MouseButton button, int x, int y) { DXDraw1MouseDown(button, x, y); });
    QObject::connect(m_form.DXDraw1, &DrawSurface::clicked, &tabber, [this] { DXDraw1Click(); });
}

void TabStrip::ResetRowMap()
{
    screenlist.ClearLines();
    for (int r = 0; r <= kStripHeight / kRowHeight; ++r)
        screenlist.AddLine("*");
}

void TabStrip::MapRows(int top, int bottom, const QByteArray &name)
{
    if (top < 1 || bottom < 1) return;
    const int r0 = top / kRowHeight;
    const int r1 = bottom / kRowHeight;
    if (r1 * kRowHeight > kStripHeight || r1 < 1) return;
    QList<QByteArray> rows = screenlist.lines();
    for (int r = r0; r <= r1 && r < rows.size(); ++r)
        rows[r] = name;
    screenlist.setLines(rows);
}

void TabStrip::DrawSectionLines(int section, int x, int y)
{
    const ControlList &lines = m_form.catalogue.section(section);
    const QFont font = surfaceFont(kTextPixels);
    for (int j = 0; j < lines.LineCount(); ++j) {
        const QByteArray line = lines.LineAt(j);
        const int top = y - 5 + kLinePitch * j;
        drawSurfaceText(m_form.DXDraw1->backBuffer(), x + 2, top, fromCp1252(line.mid(3)), font,
                        qRgb(255, 255, 255));
        MapRows(top, top + kEntryHit, line);
    }
}

void TabStrip::RedrawTabStrip()
{
    m_form.DXDraw1->copyKeyed(m_form.scene.TabBackSurface);
    int acc = 0;
    for (int k = 1; k <= 5; ++k) {
        if (k == 1) ResetRowMap();
        const bool open = SectionOpen[k - 1] == '1';
        SceneItem &header = m_form.scene.SectionHeaders[static_cast<size_t>(k - 1)];
        header.X = kHeaderX;
        header.Y = kBaseY + 1 + kHeaderPitch * (k - 1) + acc;
        header.Picture = m_form.scene.LabelList.at(open ? k - 1 + 5 : k - 1);
        m_form.DXDraw1->draw(header.Picture, header.X, header.Y);
        MapRows(header.Y, header.Y + kHeaderHit, kCaptions[k - 1]);
        if (open) {
            DrawSectionLines(k, kTextX, header.Y + kHeaderPitch);
            acc += kEntryReserve * m_form.catalogue.section(k).LineCount();
        }
    }
    m_form.DXDraw1->present();
}

void TabStrip::DXDraw1MouseDown(Qt::MouseButton, int, int y)
{
    TabPressY = y;
}

void TabStrip::DXDraw1Click()
{
    SelectRow(screenlist.LineAt(TabPressY / kRowHeight));
}

void TabStrip::SelectRow(const QByteArray &name)
{
    int k = 0;
    for (int i = 0; i < 5; ++i)
        if (name == kCaptions[i]) k = i + 1;

    SelectedEntry = name;

    if (k != 0) {
        QByteArray &open = SectionOpen;
        open[k - 1] = open[k - 1] == '1' ? '0' : '1';
        RedrawTabStrip();
        return;
    }
    if (name == "*") return;

    const std::optional<int> n = EntryFeatureNumber(name);
    if (!n) return;
    const QString file = QStringLiteral("Database\\Control\\featur%1.txt").arg(*n);
    if (!DiscPath::fileExists(file)) return;

    if (m_form.scene.PagePanel.X >= -9) {
        m_form.video.closeAndHide();
        m_form.pageTimers.BeginPageChange();
        m_form.video.VideoPlaying = false;
        m_form.frame.PageTextLoaded = false;
    }
    SelectedFeature = *n;
    m_form.page.fbox.LoadLines(file);
    EnableTimer(m_form.pageTimers.bouncer);
}

void TabStrip::tabberTimer()
{
    tabber.stop();
    m_form.launcher.RunAction(PendingLauncher);
    PendingLauncher = -1;
}
