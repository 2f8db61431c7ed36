#pragma once
// What the page's action buttons do.
#include <QObject>
#include <QTimer>

class Launcher;
class PageText;
class Video;

// What the page actions tell those who follow the pointer: an action ran (it
// counts as what the pointer is on until the next frame looks again).
class PageActionEvents : public QObject {
    Q_OBJECT
signals:
    void actionRun(int n);
};

// The page's eight actions, run by a press on their button, or at the next
// tick of the pending action timer for the action a tab strip entry asked
// for (once its page has opened).
class PageActions {
public:
    PageActions(PageText &page, Video &video, Launcher &launcher);

    // Action n of the page: 0 demo, 1 patches, 2 utilities, 3 maps and
    // 5 strategy show their text and request the launcher for their launch
    // list; 4 interview and 6 AV movie show their text; 7 opens the feature's
    // web address. Any other n does nothing but tell that it ran.
    void RunAction(int n);
    // Action n runs at the pending action timer's next tick (a tab strip
    // entry's page opening).
    void runActionSoon(int n);
    // Runs the pending action once.
    void runPendingAction();

    PageActionEvents events;
    // The action runPendingAction runs, -1 for none.
    int pendingAction() const { return m_pendingAction; }
    // Runs runPendingAction 400 ms after runActionSoon.
    const QTimer &pendingActionTimer() const { return m_pendingActionTimer; }

private:
    // Stops the video, shows the action's text and requests the launcher for
    // its launch list.
    void requestLauncher(const QByteArray &mode, const QByteArray &launchList);

    PageText &m_page;
    Video &m_video;
    Launcher &m_launcher;
    int m_pendingAction = -1;
    QTimer m_pendingActionTimer;
};
