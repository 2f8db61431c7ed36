#pragma once
// The shelf's window: the discs' tiles in rows, a button to choose another
// folder, and the line that counts what is no disc of this kind. Typing
// filters the tiles by label or file name (Backspace takes a letter back,
// Escape clears it); the arrow keys, Home and End move through them; Return
// or a double click opens the disc.
#include "shelf/tilemodel.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;
class QListView;
class QPushButton;

// The tile's picture: a quarter of the main window, and the whole tile with
// its two lines under the picture, in the window's pixels.
inline constexpr QSize kTilePicture{160, 121};
inline constexpr QSize kTileSize{184, 170};

class ShelfWindow : public QWidget {
    Q_OBJECT
public:
    // The window's title.
    static const char kTitle[];

    explicit ShelfWindow(TileModel &tiles, QWidget *parent = nullptr);

    // The disc chosen now, or empty.
    QString currentDisc() const;
    // Makes a disc the chosen one, when it has a tile in sight.
    void select(const QString &path);
    const QString &filterText() const;

    QListView *view() const { return m_view; }

signals:
    void openWanted(const QString &path);
    void folderChosen(const QString &folder);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The button and the lines, made once the window is shown.
    void addTextControls();
    void showNotDiscs(int count);
    void showFilter();
    void setFilter(const QString &text);
    // Makes a tile the chosen one, as the program (not the user) does.
    void choose(const QModelIndex &index);
    void openCurrent();
    void chooseFolder();

    TileModel &m_tiles;
    TileFilter m_filter;
    QListView *m_view;
    QVBoxLayout *m_layout;
    QLabel *m_filterLine = nullptr;
    QLabel *m_countLine = nullptr;
    QPushButton *m_chooseButton = nullptr;
    // The user has chosen a tile (the keys, the pointer); until then the
    // first is the chosen one. While the window chooses one itself (the
    // first, the disc come back from, the filter's), that is no user's
    // choice.
    bool m_userChose = false;
    bool m_choosing = false;
};
