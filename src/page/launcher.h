#pragma once
// Running a page's actions, and the launcher window laid over the feature
// picture of the page with one button per file of the action's launch list.
#include "data/controllist.h"
#include "data/launchergeometry.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>

class DrawSurface;
class FrameTimer;
class PageText;
class Scene;
class LauncherWindow;
class Video;

// What the launcher tells those who follow the pointer: an action ran (it
// counts as what the pointer is on until the next frame looks again), and
// the launcher window was shown (nothing counts as under the pointer then:
// the frame loop stops while it is shown).
class LauncherEvents : public QObject {
    Q_OBJECT
signals:
    void actionRun(int n);
    void windowShown();
};

// The page actions and the launcher's state: the action a tab strip entry
// asked for (run once its page has opened), the timer that shows the
// launcher window once the page stands open, and what the window tells
// it. The launcher window reports to it; nothing else writes its state.
class Launcher {
public:
    Launcher(Scene &scene, PageText &page, Video &video);
    // The main view the window is laid over and the frame timer it stops
    // while shown; the window itself (made after the main window).
    void connectControls(DrawSurface *mainView, FrameTimer *frameTimer);
    void setWindow(LauncherWindow *window);

    // Action n of the page: 0 demo, 1 patches, 2 utilities, 3 maps and
    // 5 strategy show their text and request the launcher for their launch
    // list; 4 interview and 6 AV movie show their text; 7 opens the feature's
    // web address. Any other n does nothing but tell that it ran.
    void RunAction(int n);
    // Every 100 ms while requested: once the page stands open, stops the
    // frame timer and shows the launcher over the feature picture.
    void showWhenPageOpen();
    // Action n runs at the pending action timer's next tick (a tab strip
    // entry's page opening).
    void runActionSoon(int n);
    // Runs the pending action once.
    void runPendingAction();

    // What the launcher window reports: it was shown (the frame loop is
    // stopped: nothing stays under the pointer), closed (the frame timer runs
    // again), and its buttons scrolled.
    void windowShown();
    void windowClosed();
    void setLaunchScroll(int scroll);
    // The window is on the screen; closes it.
    bool windowVisible() const;
    void closeWindow();

    LauncherEvents events;
    // The action's launch list split into words: names and targets in turn.
    ControlList launchWords{ControlList::Strict};
    // Set once the launcher window has been shown; never cleared.
    bool launcherEverShown = false;
    // Vertical shift of the scrolled buttons: -2 x the scroll bar position.
    int launchScroll = 0;
    // The action runPendingAction runs, -1 for none.
    int pendingAction = -1;
    // Runs showWhenPageOpen every 100 ms while the launcher is requested.
    QTimer showLauncherTimer;
    // Runs runPendingAction 400 ms after runActionSoon.
    QTimer pendingActionTimer;

private:
    // Shows the action's text, splits its launch list into launchWords, then
    // names and targets into the launcher's lists, and requests the window.
    void requestLauncher(const QByteArray &mode, const QByteArray &launchList);

    Scene &m_scene;
    PageText &m_page;
    Video &m_video;
    DrawSurface *m_view = nullptr;
    FrameTimer *m_frameTimer = nullptr;
    LauncherWindow *m_window = nullptr;
};

// A flat button of the launcher: no face of its own (the window shows
// through), a thin raised edge under the pointer and a sunken one while
// pressed; a glyph and a one-line caption, clipped to the button.
class FlatButton : public QAbstractButton {
    Q_OBJECT
public:
    // Where the glyph stands: left of the caption, `margin` px from the left
    // edge; or below the caption, both centred.
    enum Layout { GlyphLeft, GlyphBottom };

    FlatButton(const QImage &glyph, Layout layout, int margin, QWidget *parent);
    const QImage &glyph() const { return m_glyph; }
    int margin() const { return m_margin; }
    Layout glyphLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_glyph;
    Layout m_layout;
    int m_margin;
    bool m_hot = false;
};

// Shows a copy of a picture at its own size from its top-left corner, scaled
// on a scaled screen the way the main view scales its pixels.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent);
    // Takes a copy and sizes the control to the picture.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

// The launcher window: borderless, on top of other windows, one button per
// name of the launch list.
class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    // The launcher is told when the window shows, closes and scrolls.
    explicit LauncherWindow(Launcher &launcher);

    // Shows one button for each launch name, at most ten (the scroll bar
    // from the fifth on); run by showButtonsTimer just after the window shows.
    void showButtons();
    // Until the window hides, a press in `window`, or its move, closes it
    // first, as that window's activation would close it (for a window that
    // is never made active).
    void closeOnPressIn(QWidget *window);

    void ShowLaunchButtons(int count);
    void ResetLaunchButtons();
    void PlaceLaunchButtons();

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
    QTimer showButtonsTimer;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's background from the disc.
    void loadBackground();
    // The buttons are moved to follow the scroll bar.
    void scrollButtons();
    // A click on launch button k: runs target k-1 and closes the window; a
    // name without a target raises "List index out of bounds" and leaves the
    // window open.
    void runTarget(int k);

    Launcher &m_launcher;
    std::array<FlatButton *, LauncherGeometry::kButtons> m_launch{};
    QPointer<QWidget> m_closesOnPress;
};
