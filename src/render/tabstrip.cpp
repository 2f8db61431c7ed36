/*
 * Draws the tab strip and turns a click on it into an action. RedrawTabStrip lays the strip out
 * from SectionOpen and keeps the matching row map in screenlist, where a click looks up the text
 * for SelectRow. A section caption toggles its section; a feature entry loads its file and arms
 * bouncer, which opens the page.
 */
#include "render/tabstrip.h"

#include "app/mainform.h"
#include "data/discfiles.h"
#include "platform/base/text.h"
#include "platform/base/timers.h"
#include "platform/disc/discpath.h"
#include "platform/draw/surfacetext.h"

namespace {
constexpr int kHeaderX = -2;
constexpr int kTextX = 15;
constexpr int kTextPixels = 7;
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
    ::ResetRowMap(screenlist);
}

void TabStrip::drawSectionText(int section, const QList<int> &tops)
{
    const ControlList &lines = m_form.catalogue.section(section);
    const QFont font = surfaceFont(kTextPixels);
    // Stops at the shorter of the two lists, so tops is not read past its end. The first three
    // characters of a line are not drawn: "ABCDEF" shows as "DEF".
    for (int j = 0; j < lines.LineCount() && j < tops.size(); ++j)
        m_form.DXDraw1->drawText(kTextX + 2, tops[j], fromCp1252(lines.LineAt(j).mid(3)), font,
                                 qRgb(255, 255, 255));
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
        // Open pictures follow the five closed ones: section 3 uses entry 2 closed and 7 open.
        header.Picture = m_form.scene.LabelList.at(open ? k - 1 + 5 : k - 1);
        m_form.DXDraw1->draw(header.Picture, header.X, header.Y);
        if (open) drawSectionText(k, layout.lineTops[static_cast<size_t>(k - 1)]);
    }
    screenlist = layout.rows;
    m_form.DXDraw1->present();
}

void TabStrip::DXDraw1MouseDown(Qt::MouseButton, int, int y)
{
    // Kept for DXDraw1Click, whose signal handler receives no position.
    TabPressY = y;
}

void TabStrip::DXDraw1Click()
{
    SelectRow(screenlist.LineAt(TabPressY / kStripRowHeight));
}

void TabStrip::SelectRow(const QByteArray &name)
{
    const int k = SectionOfCaption(name);

    // Stored before the returns below, so captions and "*" are recorded too; bouncerTimer reads
    // its first character.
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
    const QString file = FeatureFile(*n);
    // Tested before closePage, so a missing file leaves the current page standing.
    if (!DiscPath::fileExists(file)) return;

    if (m_form.scene.PagePanel.X >= -9) m_form.pageTimers.closePage();
    // The feature number and fbox must be ready before bouncer fires, as its handler uses both.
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
