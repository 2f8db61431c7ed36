#pragma once
// A banner's frames as its control shows them, stretched to the control:
// the rule the GIF banners draw by, and a banner's first frame read alone
// (a disc's cover shows it) without the control and its animation.
#include <QImage>
#include <QSize>
#include <QString>

// A frame of a banner as a control of `size` shows it.
QImage StretchedToControl(const QImage &frame, QSize size);
// A banner's first frame (a disc name) as a control of `size` shows it
// before it animates; null when the file is missing or its first frame does
// not decode. Safe on any thread.
QImage FirstBannerFrame(const QString &name, QSize size);
