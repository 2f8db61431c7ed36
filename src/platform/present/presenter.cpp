// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/presenter.h"

#include "platform/present/surfacescale.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

// The defaults for presenters that cannot share memory or draw on the server: each answers with a
// null image or false, so callers fall back to present().
QImage Presenter::sharedCopy(const QImage &)
{
    return {};
}

bool Presenter::beginServerDrawing(const std::vector<QRect> &, std::vector<QRect> &here,
                                   QRegion &covered)
{
    here.clear();
    covered = QRegion();
    return false;
}

void Presenter::serverFill(const QRect &, quint32) {}

void Presenter::serverImage(const QImage &, const QRect &, QPoint) {}

bool Presenter::presentKept(const QImage &, const QRect &)
{
    return false;
}

bool Presenter::keptDraws(const QImage &, const QRect &, std::vector<KeptDraw> &)
{
    return false;
}

bool presentsDirectly(const QWidget *widget)
{
    // Evaluated on the first call only, so the application must exist by then; the widget's scale
    // is asked anew every time.
    static const bool x11 = !qEnvironmentVariableIsSet("QRAX_NO_DIRECT_PRESENT") &&
                            QGuiApplication::platformName() == QLatin1String("xcb");
    return x11 && SurfaceScale::isWhole(widget->devicePixelRatioF());
}
