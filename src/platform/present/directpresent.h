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
// At a whole device pixel ratio above 1 the server enlarges: the pixels go
// to a picture of the widget's size kept on the server, and RENDER draws it
// into the window with every pixel repeated (nearest filter).
#include "platform/present/presenter.h"

#include <QObject>
#include <QRegion>
#include <unordered_map>
#include <vector>

#include <functional>

class QImage;
class QWidget;
class QWindow;

// One drawing of a picture the X server keeps, as a request that can be
// sent again later, from any thread: a copy of a pixmap into the window, or
// a RENDER composite of a picture into the window's picture.
struct KeptDraw {
    bool render = false;
    quint8 op = 0;
    quint32 source = 0;
    quint32 target = 0;
    quint32 gc = 0;
    qint16 sx = 0, sy = 0, dx = 0, dy = 0;
    quint16 w = 0, h = 0;
};

// Sends draws on Qt's connection to the X server (asked for now, on the
// main thread) and flushes it; the sender may be called on any thread, as
// long as the draws' pictures and windows exist.
using KeptDrawSender = std::function<void(const std::vector<KeptDraw> &)>;
KeptDrawSender QtKeptDrawSender();

class DirectPresenter : public QObject, public Presenter {
public:
    explicit DirectPresenter(QWidget *widget);
    ~DirectPresenter() override;

    // Shows `region` (widget coordinates) of `image`, whose pixel (x, y) is
    // the widget's pixel (x, y); `image` is RGB32. What cannot be put
    // directly is updated through Qt.
    void present(const QImage &image, const QRegion &region);
    // The same for a list of rectangles, which may overlap.
    void present(const QImage &image, const std::vector<QRect> &rects) override;
    // Whether the last present() put any pixels directly.
    bool lastWasDirect() const { return m_lastDirect; }

    // An RGB32 copy of `image` in memory shared with the X server, when that
    // can be had now, else a null image. present() then hands the server
    // only the rectangles to read; before such a picture is written again,
    // call waitUntilRead(). The memory goes with the last copy of the image,
    // and then another picture may be shared.
    QImage sharedCopy(const QImage &image) override;
    // Returns once the server has read what the last present() put from
    // shared memory (at once, unless that present was a moment ago).
    void waitUntilRead() override;
    // Shared-memory presents that had to wait for the server (for
    // measurements).
    quint64 waits() const { return m_waits; }

    // Drawing on the server (see Presenter): each picture drawn is sent once
    // and kept there while it is drawn now and then, so a frame sends only
    // what to draw where.
    bool beginServerDrawing(const std::vector<QRect> &rects, std::vector<QRect> &here,
                            QRegion &covered) override;
    void serverFill(const QRect &rect, quint32 raw) override;
    void serverImage(const QImage &image, const QRect &source, QPoint to) override;
    void endServerDrawing() override;
    bool presentKept(const QImage &image, const QRect &rect) override;
    // What presentKept() would send for `image`, appended to `out` instead
    // (the picture is sent to the server now if it is not kept there yet).
    // False, and nothing appended, when it cannot be drawn on the server now
    // or when widgets above cover a part of `rect`.
    bool keptDraws(const QImage &image, const QRect &rect, std::vector<KeptDraw> &out);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The X window and graphics context to put into, made when first
    // needed; false when presenting directly is not possible now.
    bool prepare();
    // The part of the widget that widgets stacked above it cover.
    QRegion covered() const;
    void releaseContext();
    // The window's RENDER picture and the formats, found once; false when
    // the server lacks what keyed pictures need.
    bool prepareRender();
    // The server's copy of `image`, sent now if it has none.
    struct ServerImage {
        quint32 pixmap = 0;
        quint32 picture = 0; // keyed or enlarged pictures only
        bool keyed = false;
        quint64 lastUse = 0;
    };
    const ServerImage *serverCopy(const QImage &image);
    // The draw of serverImage(); false when there is nothing to draw.
    bool keptDraw(const QImage &image, const QRect &source, QPoint to, KeptDraw &draw);
    // Puts the part `source` of `image` (RGB32 or ARGB32 premultiplied) into
    // `drawable` at `to`, in requests of at most m_maxBytes.
    void putImage(quint32 drawable, quint32 gc, quint8 depth, const QImage &image,
                  const QRect &source, QPoint to);
    void freeServerImages(bool all);
    // The device pixels of `rect` (widget coordinates, from the widget's
    // place `at` in its window).
    QRect onServer(const QRect &rect, QPoint at) const;
    // The picture of `size` the server enlarges from, made when first
    // needed; 0 when the server cannot.
    quint32 stage(QSize size);
    // Makes `picture` draw enlarged by the factor.
    void setEnlarging(quint32 picture);
    // Draws the part `source` (picture coordinates) of `picture` enlarged
    // into the window at `to` (window device pixels).
    void drawEnlarged(quint8 op, quint32 picture, const QRect &source, QPoint to);
    // Splits rectangles into those drawn directly and the covered part.
    void splitCovered(const std::vector<QRect> &rects, const QRect &bounds, QRegion &toQt);

    QWidget *m_widget;
    QWindow *m_watched = nullptr;
    quint32 m_window = 0;
    quint32 m_gc = 0;
    // The shared copy's memory is gone: the segment is dropped.
    void forgetShared();

    // Bytes one request may carry.
    size_t m_maxBytes = 0;
    bool m_supported = true;
    bool m_lastDirect = false;
    std::vector<quint32> m_scratch;
    std::vector<QRect> m_rects, m_direct;
    // The shared segment, its start and size, as the server knows it.
    quint32 m_segment = 0;
    bool m_shareRefused = false;
    const uchar *m_shared = nullptr;
    size_t m_sharedBytes = 0;
    // The request sent after the last shared-memory puts, until its reply
    // (the server has read them) is taken.
    quint32 m_pendingSequence = 0;
    bool m_pending = false;
    quint64 m_waits = 0;
    // Drawing on the server: the pictures kept there by cache key, the
    // frame count that ages them, the RENDER formats and pictures.
    std::unordered_map<qint64, ServerImage> m_serverImages;
    quint64 m_serverFrames = 0;
    bool m_renderChecked = false;
    bool m_renderOk = false;
    quint32 m_argbFormat = 0;
    quint32 m_windowFormat = 0;
    quint32 m_windowPicture = 0;
    quint32 m_argbGc = 0;
    quint32 m_fillRaw = 0;
    bool m_fillSet = false;
    QPoint m_serverAt;
    // Device pixels per widget pixel, whole; the picture enlarged from.
    int m_factor = 1;
    quint32 m_stagePixmap = 0;
    quint32 m_stagePicture = 0;
    QSize m_stageSize;
};
