// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Puts a widget's finished pixels straight into its window on the X server,
// on Qt's own connection (so in order with everything Qt draws), without a
// paint event, the backing store, its round trip to the server and its
// second copy. For widgets that redraw a part of themselves many times a
// second from a picture they keep (the views, the banners).
//
// The parts of the widget that other widgets cover, and every present
// where presentsDirectly() says no or before the window exists, are left to
// Qt's painting: present() then schedules an update of them and the
// widget's paint event draws from the same picture. When the window is
// exposed the widget is updated whole, since the backing store has not seen
// the pixels put directly.
//
// At a whole device pixel ratio above 1 the server enlarges (enlarging.h).
#include "platform/present/enlarging.h"
#include "platform/present/presenter.h"
#include "platform/present/serverpictures.h"
#include "platform/present/shmsegment.h"
#include "platform/present/xwindowtarget.h"

#include <QObject>
#include <QRegion>
#include <vector>

class QImage;
class QWidget;
class QWindow;

class DirectPresenter : public QObject, public Presenter {
public:
    explicit DirectPresenter(QWidget *widget);

    // Shows `region` (widget coordinates) of `image`, whose pixel (x, y) is
    // the widget's pixel (x, y); `image` is RGB32. What cannot be put
    // directly is updated through Qt.
    void present(const QImage &image, const QRegion &region);
    // The same for a list of rectangles, which may overlap.
    void present(const QImage &image, const std::vector<QRect> &rects) override;
    // Whether the last present() put any pixels directly.
    bool lastWasDirect() const { return m_lastDirect; }

    // An RGB32 copy of `image` in memory shared with the X server, when that
    // can be had now, else a null image (see ShmSegment). present() then
    // hands the server only the rectangles to read; before such a picture
    // is written again, call waitUntilRead().
    QImage sharedCopy(const QImage &image) override;
    // Returns once the server has read what the last present() put from
    // shared memory (at once, unless that present was a moment ago).
    void waitUntilRead() override;
    // Shared-memory presents that had to wait for the server (for
    // measurements).
    quint64 waits() const { return m_shm.waits(); }

    // Drawing on the server (see Presenter) from the pictures it keeps
    // (ServerPictures).
    bool beginServerDrawing(const std::vector<QRect> &rects, std::vector<QRect> &here,
                            QRegion &covered) override;
    void serverFill(const QRect &rect, quint32 raw) override;
    void serverImage(const QImage &image, const QRect &source, QPoint to) override;
    void endServerDrawing() override;
    bool presentKept(const QImage &image, const QRect &rect) override;
    bool keptDraws(const QImage &image, const QRect &rect, std::vector<KeptDraw> &out) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The X window and graphics context to put into, made when first
    // needed; false when presenting directly is not possible now.
    bool prepare();
    // Updates the widget whole when `window` is exposed.
    void watch(QWindow *window);
    // Lets go of everything made for the window.
    void releaseContext();
    // Splits rectangles into m_direct, drawn directly, and the covered part.
    void splitCovered(const std::vector<QRect> &rects, const QRect &bounds, QRegion &toQt);
    // Puts m_direct of `image` into the window, from `at` (the widget's
    // place in its window).
    void putDirect(const QImage &image, QPoint at);
    // The device pixels of `rect` (widget coordinates, from the widget's
    // place `at` in its window).
    QRect onServer(const QRect &rect, QPoint at) const;
    // The draw of serverImage(); false when there is nothing to draw.
    bool keptDraw(const QImage &image, const QRect &source, QPoint to, KeptDraw &draw);

    QWidget *m_widget;
    QWindow *m_watched = nullptr;
    XWindowTarget m_target;
    ShmSegment m_shm;
    ServerPictures m_pictures;
    EnlargeStage m_stage;
    // Device pixels per widget pixel, whole.
    int m_factor = 1;
    bool m_lastDirect = false;
    std::vector<QRect> m_rects, m_direct;
    // Drawing on the server: the fill colour set in the graphics context,
    // the widget's place in its window.
    quint32 m_fillRaw = 0;
    bool m_fillSet = false;
    QPoint m_serverAt;
};
