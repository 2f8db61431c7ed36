#pragma once
// The launcher window's copy of the feature picture.
#include <QImage>
#include <QWidget>

// Shows a copy of a picture at its own size from its top-left corner, scaled
// on a scaled screen the way the main view scales its pixels.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent);
    // Takes a copy and sizes the control to the picture.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
