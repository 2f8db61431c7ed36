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

// Top of line j of a section listed from y.
int lineTop(int y, int j)
{
    return y - 5 + kLinePitch * j;
}

// Maps the rows of a section's lines listed from y, in line order (a later
// line takes the rows it shares with the one before); gives their tops.
void mapSectionLines(ControlList &rows, const ControlList &lines, int y, QList<int> &tops)
{
    for (int j = 0; j < lines.LineCount(); ++j) {
        const int top = lineTop(y, j);
        MapRows(rows, top, top + kEntryHit, lines.LineAt(j));
        tops.append(top);
    }
}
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

void ResetRowMap(ControlList &screenlist)
{
    screenlist.ClearLines();
    for (int r = 0; r <= kStripHeight / kRowHeight; ++r)
        screenlist.AddLine("*");
}

void MapRows(ControlList &screenlist, int top, int bottom, const QByteArray &name)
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

StripLayout LayOutTabStrip(const QByteArray &SectionOpen, const Catalogue &catalogue)
{
    StripLayout layout;
    ResetRowMap(layout.rows);
    int acc = 0;
    for (int k = 1; k <= 5; ++k) {
        const int y = kBaseY + 1 + kHeaderPitch * (k - 1) + acc;
        layout.headerY[static_cast<size_t>(k - 1)] = y;
        MapRows(layout.rows, y, y + kHeaderHit, kCaptions[k - 1]);
        if (SectionOpen[k - 1] == '1') {
            const ControlList &lines = catalogue.section(k);
            QList<int> &tops = layout.lineTops[static_cast<size_t>(k - 1)];
            mapSectionLines(layout.rows, lines, y + kHeaderPitch, tops);
            acc += kEntryReserve * lines.LineCount();
        }
    }
    return layout;
}

void TabStrip::ResetRowMap()
{
    ::ResetRowMap(screenlist);
}

void TabStrip::drawSectionText(int section, int x, int y)
{
    const ControlList &lines = m_form.catalogue.section(section);
    const QFont font = surfaceFont(kTextPixels);
    for (int j = 0; j < lines.LineCount(); ++j)
        drawSurfaceText(m_form.DXDraw1->backBuffer(), x + 2, lineTop(y, j),
                        fromCp1252(lines.LineAt(j).mid(3)), font, qRgb(255, 255, 255));
}

void TabStrip::RedrawTabStrip()
{
    m_form.DXDraw1->copyKeyed(m_form.scene.TabBackSurface);
    const StripLayout layout = LayOutTabStrip(SectionOpen, m_form.catalogue);
    for (int k = 1; k <= 5; ++k) {
        const bool open = SectionOpen[k - 1] == '1';
        SceneItem &header = m_form.scene.SectionHeaders[static_cast<size_t>(k - 1)];
        header.X = kHeaderX;
        header.Y = layout.headerY[static_cast<size_t>(k - 1)];
        header.Picture = m_form.scene.LabelList.at(open ? k - 1 + 5 : k - 1);
        m_form.DXDraw1->draw(header.Picture, header.X, header.Y);
        if (open) drawSectionText(k, kTextX, header.Y + kHeaderPitch);
    }
    screenlist = layout.rows;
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

    if (m_form.scene.PagePanel.X >= -9) m_form.pageTimers.closePage();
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
