/*
 * Draws a strip of five sections that open and close, and turns clicks on it into choices. One
 * layout, made from SectionOpen and the catalogue, gives both the drawing positions and the row
 * map, so a click finds the row drawn there. connectControls() must come before the first redraw,
 * which draws on the view it keeps.
 */
#include "strip/tabstrip.h"

#include "data/catalogue.h"
#include "data/uifont.h"
#include "page/pagechange.h"
#include "platform/base/text.h"
#include "platform/draw/drawsurface.h"
#include "platform/draw/surfacetext.h"
#include "scene/scene.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStrip, "qrax.strip", QtWarningMsg)

namespace {
constexpr int kTextX = 15;
constexpr int kTextPixels = 7;
} // namespace

TabStrip::TabStrip(Scene &scene, const Catalogue &catalogue, PageChange &change)
    : m_scene(scene), m_catalogue(catalogue), m_change(change)
{
}

void TabStrip::connectControls(DrawSurface *stripView)
{
    m_view = stripView;
    QObject::connect(stripView, &DrawSurface::mousePressed, &m_connections,
                     [this](Qt::MouseButton button, int x, int y) { stripPressed(button, x, y); });
    QObject::connect(stripView, &DrawSurface::clicked, &m_connections, [this] { stripClicked(); });
}

void TabStrip::ResetRowMap()
{
    ::ResetRowMap(rowMap);
    redrawDue = true;
}

bool TabStrip::drawIfDue()
{
    if (!redrawDue) return false;
    redrawDue = false;
    RedrawTabStrip();
    return true;
}

void TabStrip::drawSectionText(int section, const QList<int> &tops)
{
    const ControlList &lines = m_catalogue.section(section);
    const QFont font = surfaceFont(UiFont(kTextPixels));
    // Stops at the shorter of the section's lines and the tops laid out for them. The first three
    // bytes of a line are not drawn.
    for (int j = 0; j < lines.LineCount() && j < tops.size(); ++j)
        m_view->drawText(kTextX + 2, tops[j], fromCp1252(lines.LineAt(j).mid(3)), font,
                         qRgb(255, 255, 255));
}

void TabStrip::RedrawTabStrip()
{
    m_view->copyKeyed(m_scene.TabBackSurface);
    const StripLayout layout = LayOutTabStrip(SectionOpen, m_catalogue);
    for (int k = 1; k <= 5; ++k) {
        const bool open = SectionOpen[k - 1] == '1';
        SceneItem &header = m_scene.SectionHeaders[static_cast<size_t>(k - 1)];
        header.X = kStripHeaderX;
        header.Y = layout.headerY[static_cast<size_t>(k - 1)];
        // The closed headers' pictures come first, then the open ones: section 2 uses picture 1
        // when closed and 6 when open.
        header.Picture = m_scene.sectionHeaderPictures.at(open ? k - 1 + 5 : k - 1);
        m_view->draw(header.Picture, header.X, header.Y);
        if (open) drawSectionText(k, layout.lineTops[static_cast<size_t>(k - 1)]);
    }
    rowMap = layout.rows;
    m_view->present();
}

void TabStrip::stripPressed(Qt::MouseButton, int, int y)
{
    // Kept for the click, whose handler gets no position.
    pressY = y;
}

void TabStrip::stripClicked()
{
    SelectRow(rowMap.LineAt(pressY / kStripRowHeight));
}

void TabStrip::SelectRow(const QByteArray &name)
{
    const int k = SectionOfCaption(name);
    qCDebug(lcStrip) << "row" << pressY / kStripRowHeight << "chosen:" << name;

    // Told of each chosen row, captions and "*" included, before the cases part below.
    m_change.entryChosen(name);

    if (k != 0) {
        QByteArray &open = SectionOpen;
        // Opening or closing a section changes the layout, so the strip is redrawn at once and the
        // row map with it.
        open[k - 1] = open[k - 1] == '1' ? '0' : '1';
        RedrawTabStrip();
        return;
    }
    if (name == "*") return;

    if (const std::optional<int> n = EntryFeatureNumber(name)) m_change.openEntryPageSoon(*n);
}
