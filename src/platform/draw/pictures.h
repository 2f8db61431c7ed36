#pragma once
// Pictures of the scene: numbered entries of image lists, each with a source
// picture, a key switch, a key colour and a memory flag. prepare() fixes the
// picture and its key; the form a frame blits without further work is made
// from them once, when it is first wanted.
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class PictureItem {
public:
    QImage picture;           // as loaded
    bool transparent = false; // key switch: pixels of keyColour are not drawn
    QRgb keyColour = qRgb(0, 0, 0);
    bool systemMemory = false; // kept for the record; no effect here

    void setPicture(const QImage &image) { picture = image; }
    // Takes the picture and key as they stand for the drawable: opaque ->
    // RGB32, keyed -> ARGB32 premultiplied with the key-coloured pixels
    // transparent. Changes made after it wait for the next prepare().
    void prepare();
    bool hasPicture() const { return !picture.isNull(); }
    int width() const { return picture.isNull() ? 0 : picture.width(); }
    int height() const { return picture.isNull() ? 0 : picture.height(); }
    // The prepared picture (null until prepared or without a picture).
    const QImage &drawable() const;
    // Changes whenever prepare() makes a new drawable; never repeats.
    quint64 generation() const { return m_generation; }
    // Colour of the top-left pixel of the loaded picture (black without one).
    QRgb topLeft() const;
    // The largest rectangle of the drawable without a key pixel (picture
    // coordinates): drawing the picture sets every pixel of it. The whole
    // picture when it is not keyed; worked out once per drawable.
    QRect solidRect() const;

private:
    // What prepare() took; the drawable is made from it on first use.
    QImage m_prepared;
    bool m_preparedKeyed = false;
    QRgb m_preparedKey = 0;
    mutable bool m_made = true;
    mutable QImage m_drawable;
    quint64 m_generation = 0;
    mutable QRect m_solid;
    mutable quint64 m_solidGeneration = 0;
};

// A fixed number of entries with stable addresses.
class ImageList {
public:
    ImageList(int count, QRgb keyColour, bool transparent);
    PictureItem &item(int index) { return *m_items.at(static_cast<size_t>(index)); }
    const PictureItem &item(int index) const { return *m_items.at(static_cast<size_t>(index)); }
    PictureItem *at(int index) { return m_items.at(static_cast<size_t>(index)).get(); }
    const PictureItem *at(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    int count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::unique_ptr<PictureItem>> m_items;
};

// A picture made for a screen of `dpr` device pixels per logical pixel,
// scaled the way the views scale theirs: whole factors repeat each pixel,
// fractional ones repeat it up to the next whole factor and then scale down
// smoothly once. It carries `dpr` as its device pixel ratio, so a widget
// shows it at the picture's own size in logical pixels, one to one on the
// screen.
QImage ScaledForScreen(const QImage &picture, qreal dpr);
