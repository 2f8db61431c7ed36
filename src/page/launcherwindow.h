#pragma once
// The launcher window laid over the feature picture of the page, with one
// button per name of the action's launch list.
#include "data/controllist.h"
#include "data/launchergeometry.h"
#include "page/flatbutton.h"
#include "page/picturecontrol.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>

// The launcher window: borderless, on top of other windows, one button per
// name of the launch list.
class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    LauncherWindow();

    // Shows one button for each launch name, at most ten (the scroll bar
    // from the fifth on); run just after the window shows.
    void showButtons();
    // Until the window hides, a press in `window`, or its move, closes it
    // first, as that window's activation would close it (for a window that
    // is never made active).
    void closeOnPressIn(QWidget *window);

    // Launch button k (1..10).
    FlatButton *launch(int k) const { return m_launch.at(static_cast<size_t>(k - 1)); }

    // The window's background picture, under the copy of the feature picture.
    QLabel *background = nullptr;
    PictureControl *featurePicture = nullptr;
    // "Launch": runs the first target (no name is ever selected).
    FlatButton *launchFirstButton = nullptr;
    ControlList launchNames{ControlList::Strict};   // the buttons' captions
    ControlList launchTargets{ControlList::Strict}; // target i for name i
    QScrollBar *scrollBar = nullptr;
    // Runs showButtons once, 1 ms after the window shows.
    const QTimer &showButtonsTimer() const { return m_showButtonsTimer; }

signals:
    // The window was shown, was closed, and its buttons scrolled by `scroll`
    // px (the launcher follows them).
    void shown();
    void closed();
    void scrolled(int scroll);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's background from the disc.
    void loadBackground();
    // Every button hidden, at its rest top.
    void resetButtons();
    // The buttons follow the scroll bar: the launcher is told the shift, and
    // every button moves to its scrolled top.
    void scrollButtons();
    // A click on launch button k: runs target k-1 and closes the window; a
    // name without a target raises "List index out of bounds" and leaves the
    // window open.
    void runTarget(int k);

    std::array<FlatButton *, LauncherGeometry::kButtons> m_launch{};
    QPointer<QWidget> m_closesOnPress;
    QTimer m_showButtonsTimer;
};
