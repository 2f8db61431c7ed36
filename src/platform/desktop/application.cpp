#include "platform/desktop/application.h"

#include "platform/desktop/errorreporter.h"

namespace {
bool g_choseXWayland = false;

// Chooses XWayland before Qt picks its platform; hands argc on.
int &preferXWayland(int &argc)
{
    // As Qt finds a Wayland session: a Wayland display, or the session type.
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    g_choseXWayland = wayland && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                      !qEnvironmentVariableIsEmpty("DISPLAY");
    if (g_choseXWayland) qputenv("QT_QPA_PLATFORM", "xcb");
    return argc;
}
} // namespace

QraxApplication::QraxApplication(int &argc, char **argv) : QApplication(preferXWayland(argc), argv)
{
    if (g_choseXWayland) qunsetenv("QT_QPA_PLATFORM");
}

bool QraxApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    RunGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
