/*
 * Shows the tiles in a grid and lets the user narrow, choose and open them from the keyboard or
 * mouse. The view looks at the tile model through m_filter, so row numbers of the two can differ
 * and select() translates between them. Keys reach eventFilter before the view: typed text goes to
 * setFilter, which keeps the choice where it can, and Return to openCurrent. The window opens
 * nothing itself; it emits openWanted, folderChosen and closed for its owner to act on. The
 * controls with text are added after the constructor, once events are handled.
 */
#include "shelf/shelfwindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

Q_LOGGING_CATEGORY(lcShelf, "qrax.shelf", QtWarningMsg)

const char ShelfWindow::kTitle[] = "QRAX: The Disc - Shelf";

namespace {

// A tile: the cover's picture (or a plain face with the label on it), the
// label under it, and the file's name under that.
class TileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return kTileSize;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect tile = option.rect;
        const bool chosen = option.state & QStyle::State_Selected;
        painter->save();
        if (chosen) painter->fillRect(tile, option.palette.highlight());
        const QRect face(tile.x() + (tile.width() - kTilePicture.width()) / 2, tile.y() + 6,
                         kTilePicture.width(), kTilePicture.height());
        const QImage picture = index.data(TileModel::PictureRole).value<QImage>();
        const QString label = index.data(TileModel::LabelRole).toString();
        // Where each tile's face is painted on the screen, for the tests.
        if (lcShelf().isDebugEnabled() && option.widget) {
            // The cast holds because the constructor below gives this delegate to a QListView
            // alone.
            const QPoint at = static_cast<const QListView *>(option.widget)
                                  ->viewport()
                                  ->mapToGlobal(face.topLeft());
            qCDebug(lcShelf).noquote() << "painted" << index.row() << "at" << at.x() << at.y()
                                       << (picture.isNull() ? "plain" : "cover")
                                       << index.data(TileModel::PathRole).toString();
        }
        if (!picture.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(face, picture);
        } else {
            painter->fillRect(face, QColor(90, 90, 90));
            painter->setPen(Qt::white);
            painter->drawText(face.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                              label);
        }
        painter->setPen(chosen ? option.palette.highlightedText().color()
                               : option.palette.text().color());
        QFont bold = option.font;
        bold.setBold(true);
        const QRect lines(tile.x() + 4, face.bottom() + 4, tile.width() - 8,
                          tile.bottom() - face.bottom() - 4);
        const QFontMetrics boldMetrics(bold), metrics(option.font);
        painter->setFont(bold);
        painter->drawText(lines, Qt::AlignHCenter | Qt::AlignTop,
                          boldMetrics.elidedText(label, Qt::ElideRight, lines.width()));
        painter->setFont(option.font);
        // One bold line lower in the same area. The name loses its middle, so that both the start
        // of its path and the file's ending stay readable.
        painter->drawText(lines.adjusted(0, boldMetrics.height(), 0, 0),
                          Qt::AlignHCenter | Qt::AlignTop,
                          metrics.elidedText(index.data(TileModel::NameRole).toString(),
                                             Qt::ElideMiddle, lines.width()));
        painter->restore();
    }
};

} // namespace

// Keeps a reference to `tiles`, which must outlive the window.
ShelfWindow::ShelfWindow(TileModel &tiles, QWidget *parent) : QWidget(parent), m_tiles(tiles)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    resize(4 * kTileSize.width() + 48, 3 * kTileSize.height() + 80);

    m_filter.setSourceModel(&m_tiles);
    m_view = new QListView(this);
    m_view->setViewMode(QListView::IconMode);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setUniformItemSizes(true);
    m_view->setGridSize(kTileSize);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new TileDelegate(m_view));
    m_view->setModel(&m_filter);
    // Has to follow setModel(), which is what gives the view the selection model that is watched
    // here.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now) {
                // choose() raises m_choosing around its own changes, so a change seen without it
                // is taken for the user's.
                if (!m_choosing) m_userChose = true;
                qCDebug(lcShelf).noquote() << "chosen" << now.data(TileModel::PathRole).toString();
            });
    // The view has the focus and would use typed letters for its own search, so its keys are
    // looked at first.
    m_view->installEventFilter(this);
    connect(m_view, &QListView::doubleClicked, this, [this] { openCurrent(); });
    // Until the user chooses another, the first tile is the chosen one, also
    // when a tile joins before it.
    connect(&m_filter, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_userChose) choose(m_filter.index(0, 0));
    });
    // A new shelf starts with its first tile chosen again.
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this] { m_userChose = false; });

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_view, 1);
    // The controls with text join once the window is shown: laying them out
    // takes the fonts, which are read on another thread meanwhile, and the
    // window need not wait for them.
    QMetaObject::invokeMethod(
        this, [this] { addTextControls(); }, Qt::QueuedConnection);
    m_view->setFocus();
}

// Runs once, from the event loop. What happened before is caught up with: the count is shown
// before its signal is connected, and showFilter() at the end shows text already typed.
void ShelfWindow::addTextControls()
{
    m_chooseButton = new QPushButton(QStringLiteral("Choose a folder..."), this);
    // Without focus, a click on it leaves the keys with the view, where typing filters.
    m_chooseButton->setFocusPolicy(Qt::NoFocus);
    connect(m_chooseButton, &QPushButton::clicked, this, [this] { chooseFolder(); });
    m_filterLine = new QLabel(this);
    m_countLine = new QLabel(this);
    showNotDiscs(m_tiles.notDiscs());
    connect(&m_tiles, &TileModel::notDiscsChanged, this, &ShelfWindow::showNotDiscs);
    auto *top = new QHBoxLayout;
    top->addWidget(m_chooseButton);
    top->addWidget(m_filterLine, 1);
    m_layout->insertLayout(0, top);
    m_layout->addWidget(m_countLine);
    showFilter();
}

void ShelfWindow::showNotDiscs(int count)
{
    qCDebug(lcShelf) << "not discs:" << count;
    m_countLine->setText(NotDiscsLine(count));
    m_countLine->setVisible(count > 0);
}

void ShelfWindow::showFilter()
{
    const QString &text = m_filter.text();
    m_filterLine->setText(text.isEmpty() ? QString() : QStringLiteral("Showing: ") + text);
}

QString ShelfWindow::currentDisc() const
{
    // With no current tile the index is invalid and gives an empty string, which openCurrent()
    // takes for nothing to open.
    return m_view->currentIndex().data(TileModel::PathRole).toString();
}

void ShelfWindow::select(const QString &path)
{
    const int row = m_tiles.rowOf(path);
    // A path no tile has, or one the filter hides, leaves the choice as it is.
    if (row < 0) return;
    const QModelIndex index = m_filter.mapFromSource(m_tiles.index(row, 0));
    if (!index.isValid()) return;
    choose(index);
    m_view->scrollTo(index);
}

void ShelfWindow::choose(const QModelIndex &index)
{
    // setCurrentIndex() signals the change before it returns, so the flag needs to be up just for
    // this call.
    m_choosing = true;
    m_view->setCurrentIndex(index);
    m_choosing = false;
}

const QString &ShelfWindow::filterText() const
{
    return m_filter.text();
}

void ShelfWindow::setFilter(const QString &text)
{
    // Remembered by path, since the filter changes the rows and may take the current one away.
    const QString chosen = currentDisc();
    m_filter.setText(text);
    qCDebug(lcShelf).noquote() << "filter" << text << "shows" << m_filter.rowCount();
    // The line is still missing when this is called before addTextControls() has run.
    if (m_filterLine) showFilter();
    // The chosen disc stays chosen while it is in sight; else the first is.
    select(chosen);
    if (!m_view->currentIndex().isValid()) choose(m_filter.index(0, 0));
}

void ShelfWindow::openCurrent()
{
    const QString disc = currentDisc();
    if (!disc.isEmpty()) emit openWanted(disc);
}

void ShelfWindow::chooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Choose a folder of discs"));
    if (!folder.isEmpty()) emit folderChosen(folder);
}

bool ShelfWindow::eventFilter(QObject *watched, QEvent *event)
{
    // True keeps the event from the view, false lets it through.
    if (watched != m_view || event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: openCurrent(); return true;
    case Qt::Key_Escape: setFilter(QString()); return true;
    case Qt::Key_Backspace:
        // chopped() must not be asked for more than there is: "ab" becomes "a", and an empty
        // filter loses 0 characters.
        setFilter(filterText().chopped(std::min<qsizetype>(1, filterText().size())));
        return true;
    default: break;
    }
    // Text typed goes to the filter; the view's own keys (arrows, Home,
    // End, page keys) move through the tiles.
    const QString text = key->text();
    // Arrow keys carry no text and fall through to the view; with Ctrl or Alt held a key is a
    // shortcut, not typing.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        setFilter(filterText() + text);
        return true;
    }
    return false;
}

void ShelfWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Hiding the window while a disc is open sends no close event, so the shelf does not end then.
    emit closed();
}
