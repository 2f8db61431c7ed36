// SPDX-License-Identifier: GPL-2.0-or-later
#include "shelf/shelf.h"

#include "shelf/scan.h"
#include "shelf/shelfwindow.h"
#include "shelf/tile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_DECLARE_LOGGING_CATEGORY(lcShelf)

namespace {
// What one image may take to give its tile, at most.
constexpr int kTileMilliseconds = 10000;
} // namespace

// Members are initialised in the order the class declares them: m_cache and m_recent read m_start,
// and the window is built on m_tiles.
Shelf::Shelf(ShelfStart start)
    : m_start(std::move(start)), m_cache(m_start.thumbnails), m_recent(m_start.recent),
      m_window(std::make_unique<ShelfWindow>(m_tiles))
{
    connect(m_window.get(), &ShelfWindow::openWanted, this, &Shelf::open);
    connect(m_window.get(), &ShelfWindow::folderChosen, this, &Shelf::showFolder);
    connect(m_window.get(), &ShelfWindow::closed, this, &Shelf::closed);
}

Shelf::~Shelf()
{
    // Work not begun is dropped and the rest waited for, since the workers use this object and its
    // cache.
    m_pool.clear();
    m_pool.waitForDone();
}

// Clearing the pool does not stop workers already running, so their results are told apart by
// number: one sent under 3 is ignored once m_generation is 4.
int Shelf::restart()
{
    m_pool.clear();
    m_tiles.clear();
    return ++m_generation;
}

void Shelf::showFolder(const QString &folder)
{
    const int generation = restart();
    showWindow();
    m_pool.start([this, generation, folder] {
        const QList<DiscCandidate> discs = FindDiscs(folder);
        // Queued, so that makeTiles runs on the shelf's own thread, the one that may touch the
        // window, the model and m_generation.
        QMetaObject::invokeMethod(
            this, [this, generation, discs] { makeTiles(generation, discs); },
            Qt::QueuedConnection);
    });
}

void Shelf::showRecent(const QStringList &more)
{
    const int generation = restart();
    showWindow();
    QStringList discs = m_recent.discs();
    for (const QString &disc : more)
        if (!discs.contains(disc)) discs << disc;
    QList<DiscCandidate> found;
    for (const QString &disc : discs) {
        const QFileInfo info(disc);
        found.append({info.absoluteFilePath(), info.fileName(), info.isDir()});
    }
    makeTiles(generation, found);
}

void Shelf::makeTiles(int generation, const QList<DiscCandidate> &discs)
{
    if (generation != m_generation) return;
    // Each tile keeps its picture at the size it is shown, no larger.
    const qreal dpr = m_window->devicePixelRatioF();
    const QSize face = (QSizeF(kTilePicture) * dpr).toSize();
    for (int order = 0; order < discs.size(); ++order)
        m_pool.start([this, generation, order, face, dpr, disc = discs[order]] {
            // The ten seconds start when a worker takes the tile up, not while it waits in the
            // pool. `order` goes along because tiles finish in any order.
            ShelfTile tile = MakeTile(disc, m_cache, QDeadlineTimer(kTileMilliseconds), face);
            tile.picture.setDevicePixelRatio(dpr);
            QMetaObject::invokeMethod(
                this, [this, generation, order, tile] { tileReady(generation, order, tile); },
                Qt::QueuedConnection);
        });
}

void Shelf::tileReady(int generation, int order, const ShelfTile &tile)
{
    if (generation != m_generation) return;
    qCDebug(lcShelf).noquote() << "joined" << tile.disc.path;
    m_tiles.add(order, tile);
}

void Shelf::showWindow()
{
    if (m_start.fullScreen)
        m_window->showFullScreen();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
    qCDebug(lcShelf) << "shown";
}

void Shelf::open(const QString &disc)
{
    // One disc at a time: until discEnded clears m_disc, further requests are dropped.
    if (m_disc) return;
    m_recent.add(disc);
    m_disc = new QProcess(this);
    m_disc->setProcessEnvironment(m_start.environment);
    m_disc->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_disc, &QProcess::finished, this, [this, disc] { discEnded(disc); });
    connect(m_disc, &QProcess::errorOccurred, this, [this, disc](QProcess::ProcessError error) {
        // A program that fails to start never emits finished(); a crash emits both signals, so
        // only this error ends the disc here.
        if (error == QProcess::FailedToStart) discEnded(disc);
    });
    qCDebug(lcShelf).noquote() << "opening" << disc;
    // The -- is there so that a path beginning with a dash is not taken for an option.
    m_disc->start(m_start.program, m_start.discOptions + QStringList{QStringLiteral("--"), disc});
    m_window->hide();
}

void Shelf::discEnded(const QString &disc)
{
    if (!m_disc) return;
    // deleteLater, as this runs inside a signal of that very process.
    m_disc->deleteLater();
    m_disc = nullptr;
    showWindow();
    m_window->select(disc);
    qCDebug(lcShelf).noquote() << "back from" << disc << "chosen" << m_window->currentDisc();
}
