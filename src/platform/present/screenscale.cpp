#include "platform/present/screenscale.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QByteArray>
#include <QList>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *value)
{
    return Reply<T>(value, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const auto found = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return found ? found->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of the root window as bytes; empty when it is not set.
QByteArray rootProperty(xcb_connection_t *c, xcb_window_t root, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE) return {};
    const auto value = reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, name, type, 0, 4096), nullptr));
    if (!value) return {};
    // The value's length in bytes (xcb counts them from the format).
    return QByteArray(static_cast<const char *>(xcb_get_property_value(value.get())),
                      xcb_get_property_value_length(value.get()));
}

// RandR's primary monitor, else its first; none without RandR 1.5.
std::optional<QRect> mainMonitor(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return std::nullopt;
    const auto version =
        reply(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return std::nullopt;
    const auto monitors =
        reply(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!monitors) return std::nullopt;
    std::optional<QRect> first;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const QRect area(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary) return area;
        if (!first) first = area;
    }
    return first;
}

// Xft.dpi / 96 from the X resources, as Qt reads it; 1 when not set.
qreal desktopScaleOf(const QByteArray &resources)
{
    for (const QByteArray &line : resources.split('\n')) {
        if (!line.startsWith("Xft.dpi:")) continue;
        bool ok = false;
        const double dpi = line.mid(8).trimmed().toDouble(&ok);
        if (ok && dpi > 0) return dpi / 96.;
    }
    return 1.;
}

// Whether Qt will run on X: chosen, or (nothing chosen) an X display there,
// which the application also prefers on a Wayland desktop.
bool onX()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.startsWith("xcb") ||
           (platform.isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY"));
}

bool userChoseScale()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ||
           qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}
} // namespace

std::optional<ScreenFacts> QueryScreen()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return std::nullopt;
    int number = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &number);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(c, &xcb_disconnect);
    if (xcb_connection_has_error(c)) return std::nullopt;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) return std::nullopt;
    const xcb_screen_t *screen = screens.data;
    ScreenFacts facts;
    facts.monitor = mainMonitor(c, screen->root)
                        .value_or(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    facts.available = facts.monitor;
    // The first desktop's work area: what panels and docks leave.
    const QByteArray workArea =
        rootProperty(c, screen->root, atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (workArea.size() >= 16) {
        const auto *v = reinterpret_cast<const quint32 *>(workArea.constData());
        const QRect free = facts.available & QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        if (!free.isEmpty()) facts.available = free;
    }
    facts.desktopScale =
        desktopScaleOf(rootProperty(c, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING));
    return facts;
}

qreal DefaultScale(const ScreenFacts &screen, QSize window, bool fullScreen)
{
    // Room in fifths of a pixel.
    const QSize room = fullScreen ? screen.monitor.size() * 5 : screen.available.size() * 4;
    int whole = 1;
    while (whole < kMaxScale && window.width() * (whole + 1) * 5 <= room.width() &&
           window.height() * (whole + 1) * 5 <= room.height())
        ++whole;
    return std::max<qreal>(whole, screen.desktopScale);
}

void ChooseScale(int requested, QSize window, bool fullScreen)
{
    if (requested == 0 && userChoseScale()) return;
    // Elsewhere (Wayland chosen, offscreen) the screen is not asked; the
    // platform's own scale stays beneath ours.
    const std::optional<ScreenFacts> screen = onX() ? QueryScreen() : std::nullopt;
    const qreal desktop = screen ? screen->desktopScale : 1.;
    const qreal whole = requested > 0 ? qreal(requested)
                        : screen      ? DefaultScale(*screen, window, fullScreen)
                                      : 1.;
    // Ours on top of the desktop's: Qt multiplies the two.
    const qreal ours = whole / desktop;
    if (requested == 0 && std::abs(ours - 1.) < 1e-9) return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ours, 'g', 10));
    if (requested > 0) qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

void SetRunningScale(QScreen *screen, qreal factor)
{
    if (screen) QHighDpiScaling::setScreenFactor(screen, factor);
}
