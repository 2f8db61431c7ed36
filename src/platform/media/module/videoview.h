#pragma once
// The panel the video player paints its frames into: a child of the display
// widget the player was given, showing the newest frame at its own size from
// the display's top-left corner (clipped to the display). Clicks go through
// to the display.
#include <QImage>
#include <QWidget>

class VideoView : public QWidget {
public:
    explicit VideoView(QWidget *display);
    // Shows a frame, resizing the panel to it.
    void setImage(const QImage &image);
    // Hides the panel and lets the frame go.
    void clear();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_image;
};
