#include "platform/draw/bannerframe.h"

#include "platform/disc/discpath.h"

#include <QImageReader>

QImage StretchedToControl(const QImage &frame, QSize size)
{
    return frame.scaled(size);
}

QImage FirstBannerFrame(const QString &name, QSize size)
{
    const std::unique_ptr<QIODevice> file = DiscPath::open(name);
    if (!file) return {};
    QImageReader reader(file.get());
    // A banner slot is 130x30; a header that promises far more is
    // no banner.
    reader.setAllocationLimit(64);
    const QSize promised = reader.size();
    if (!promised.isValid() || qint64(promised.width()) * promised.height() > 4096 * 4096)
        return {};
    const QImage first = reader.read();
    return first.isNull() ? QImage() : StretchedToControl(first, size);
}
