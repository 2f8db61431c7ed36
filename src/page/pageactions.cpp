/*
 * Turns an action number into calls on the page text, the video and the launcher. An action runs
 * either at once or, for a caller that must wait, from a timer that holds one pending number. The
 * launch list actions share one helper, while the video actions start their film directly.
 */
#include "page/pageactions.h"

#include "banners/opentarget.h"
#include "page/launcher.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/base/timers.h"

PageActions::PageActions(PageText &page, Video &video, Launcher &launcher)
    : m_page(page), m_video(video), m_launcher(launcher)
{
    setUpIntervalTimer(m_pendingActionTimer, 400, [this] { runPendingAction(); });
}

void PageActions::RunAction(int n)
{
    const PageText &page = m_page;
    // Sent before the switch, so listeners hear of the action before the text, video or launcher
    // changes.
    emit events.actionRun(n);
    switch (n) {
    case 0: requestLauncher("demos", page.DemoPath); break;
    case 1: requestLauncher("patches", page.PatchesPath); break;
    case 2: requestLauncher("tools", page.ToolsPath); break;
    case 3: requestLauncher("maps", page.MapsGif); break;
    case 5: requestLauncher("strategy", page.StrategyGif); break;

    // The two video actions play in the page's video panel; a video already
    // playing is stopped by the start itself.
    case 4:
        m_page.LoadPageText("interviews");
        m_video.StartVideo(page.InterviewMoviePath);
        break;
    case 6:
        m_page.LoadPageText("av");
        m_video.StartVideo(page.AVMoviePath);
        break;

    case 7: OpenTarget(page.FeatureURL); break;
    default: break;
    }
}

void PageActions::requestLauncher(const QByteArray &mode, const QByteArray &launchList)
{
    // The video is stopped before the new text is loaded and the launcher requested.
    m_video.StopVideo();
    m_page.LoadPageText(mode);
    m_launcher.request(launchList);
}

void PageActions::runActionSoon(int n)
{
    // One number is held, not a queue: a second call before the tick replaces the first, and the
    // last one runs.
    m_pendingAction = n;
    startIfStopped(m_pendingActionTimer);
}

void PageActions::runPendingAction()
{
    // Stopped first, since the timer would otherwise run the action again every 400 ms.
    m_pendingActionTimer.stop();
    qCDebug(lcLauncher) << "action" << m_pendingAction << "of the strip's entry";
    RunAction(m_pendingAction);
    m_pendingAction = -1;
}
