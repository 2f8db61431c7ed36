/*
 * Finds the running application's X11 interface and borrows its connection, opening none itself.
 */
#include "platform/present/qtxcb.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

xcb_connection_t *QtXcbConnection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
