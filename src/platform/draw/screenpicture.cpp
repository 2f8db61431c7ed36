/*
 * Keeps a label's pixmap matched to its device pixel ratio. A helper object owned by the label
 * watches its paint events and calls the maker again when the ratio differs from the one last
 * used. A second call for the same label swaps the maker inside the existing helper, so two never
 * compete.
 */
#include "platform/draw/screenpicture.h"

#include "platform/draw/pictures.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {

class ScreenPicture : public QObject {
public:
    ScreenPicture(QLabel *label, std::function<QImage(qreal)> make)
        : QObject(label), m_label(label), m_make(std::move(make))
    {
        label->installEventFilter(this);
        show();
    }

    void replace(std::function<QImage(qreal)> make)
    {
        m_make = std::move(make);
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint &&
            !qFuzzyCompare(m_shownFor, m_label->devicePixelRatioF()))
            show();
        // The paint still goes on to the label, which then draws the pixmap just set.
        return false;
    }

private:
    void show()
    {
        // Noted even when the maker gives a null picture, so paints at the same ratio do not ask
        // again.
        m_shownFor = m_label->devicePixelRatioF();
        const QImage picture = m_make(m_shownFor);
        if (!picture.isNull()) m_label->setPixmap(QPixmap::fromImage(picture));
    }

    QLabel *m_label;
    std::function<QImage(qreal)> m_make;
    qreal m_shownFor = 0;
};

} // namespace

void ShowScreenPicture(QLabel *label, std::function<QImage(qreal dpr)> make)
{
    if (!label) return;
    // One rule per label: a later one takes its place.
    for (QObject *child : label->children())
        if (auto *rule = dynamic_cast<ScreenPicture *>(child)) {
            rule->replace(std::move(make));
            return;
        }
    new ScreenPicture(label, std::move(make));
}

void ShowScreenPicture(QLabel *label, const QImage &picture)
{
    ShowScreenPicture(label, [picture](qreal dpr) { return ScaledForScreen(picture, dpr); });
}
