#pragma once
// A label's picture made for the screen's scale, and made again when that
// scale changes while the program runs (full screen at a larger factor).
#include <QImage>
#include <functional>

class QLabel;

// Shows make(dpr) on `label` for the label's device pixel ratio now and
// whenever it paints at another one; a null picture leaves the label as it
// is. The rule lives as long as the label.
void ShowScreenPicture(QLabel *label, std::function<QImage(qreal dpr)> make);
// The same for a picture of the disc: shown enlarged for the scale as
// ScaledForScreen enlarges it.
void ShowScreenPicture(QLabel *label, const QImage &picture);
