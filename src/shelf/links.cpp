/*
 * Makes the picture of the two links in two ways that must agree: DrawLinks paints it with the UI
 * font, and StoredLinks wraps pixels kept from an earlier drawing, both in kLinksArea's size and
 * the same pixel format.
 */
#include "shelf/links.h"

#include "data/uifont.h"
#include "data/windowlayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResource>

QImage DrawLinks()
{
    QImage links(kLinksArea.size(), QImage::Format_ARGB32_Premultiplied);
    links.fill(Qt::transparent);
    QPainter painter(&links);
    const QFont font = UiFont(kLinkFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    // A label sized to its text draws it at its left edge, centred from
    // top to bottom.
    for (const auto &[text, at] : {std::pair{kCreditsLinkText, kCreditsLinkAt},
                                   std::pair{kSettingsLinkText, kSettingsLinkAt}}) {
        const QString shown = QString::fromLatin1(text);
        painter.drawText(QRect(at - kLinksArea.topLeft(), metrics.size(Qt::TextSingleLine, shown)),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    return links;
}

QImage StoredLinks()
{
    const QResource stored{QString::fromLatin1(kLinksResource)};
    // 137 x 22 pixels of 4 bytes are 12056 bytes. The QImage below reads the resource's memory
    // without copying it, so compressed data or another size has to be turned away first.
    const qsizetype bytes = qsizetype(kLinksArea.width()) * kLinksArea.height() * 4;
    if (stored.compressionAlgorithm() != QResource::NoCompression || stored.size() != bytes)
        return {};
    return QImage(stored.data(), kLinksArea.width(), kLinksArea.height(), kLinksArea.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}
