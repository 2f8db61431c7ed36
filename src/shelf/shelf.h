#pragma once
// The shelf: the discs of a folder, or the discs opened before, by their
// covers in one window. The folder is scanned and the tiles made on worker
// threads; the window shows at once and each tile as it is ready. A disc is
// opened as a program of its own (`qrax DISC` with the shelf's options), so
// that the shelf never shares a disc's state: the shelf steps aside meanwhile
// and comes back, with that disc chosen, when the disc's windows close.
#include "shelf/recent.h"
#include "shelf/thumbnailcache.h"
#include "shelf/tilemodel.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <memory>

class QProcess;
class ShelfWindow;

struct ShelfStart {
    // The program that opens a disc, the options it is given before the
    // disc (--scale, --fullscreen, as the shelf was given them) and the
    // environment the shelf found.
    QString program;
    QStringList discOptions;
    QProcessEnvironment environment;
    bool fullScreen = false;
    // Where the thumbnails and the discs opened before are kept.
    QString thumbnails;
    QString recent;
};

class Shelf : public QObject {
    Q_OBJECT
public:
    explicit Shelf(ShelfStart start);
    ~Shelf() override;

    // Shows the window with the discs of a folder.
    void showFolder(const QString &folder);
    // Shows the window with the discs opened before, most recent first, and
    // then `more` (the sample disc where it is installed).
    void showRecent(const QStringList &more);
    // Opens a disc as `qrax DISC` would, and remembers it.
    void open(const QString &disc);

    ShelfWindow &window() { return *m_window; }

signals:
    // The window was closed: the program ends.
    void closed();

private:
    // A new set of discs: the tiles of the last set are dropped, even those
    // still being made.
    int restart();
    void makeTiles(int generation, const QList<DiscCandidate> &discs);
    void tileReady(int generation, int order, const ShelfTile &tile);
    void showWindow();
    void discEnded(const QString &disc);

    ShelfStart m_start;
    ThumbnailCache m_cache;
    RecentDiscs m_recent;
    TileModel m_tiles;
    std::unique_ptr<ShelfWindow> m_window;
    QProcess *m_disc = nullptr;
    int m_generation = 0;
    // Last: its workers end before what they report to goes.
    QThreadPool m_pool;
};
