/*
 * Sequences page changes with repeating timers and keeps their state in the shared FrameFlags.
 * Closing or beginning a change sets flags or starts the sprite page's timer; each page tick then
 * waits until the panel has left the view, marks the page open and loads its data. A tab strip
 * page also takes its banner, text and launcher action from the selection last told through
 * tabSelectionChanged. The drift timer is separate and ends itself when there is nothing left to
 * slow.
 */
#include "page/pagetimers.h"

#include "data/catalogue.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "page/pageactions.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/base/timers.h"
#include "scene/frameflags.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPage, "qrax.page", QtWarningMsg)

PageTimers::PageTimers(Scene &scene, FrameFlags &frame, Catalogue &catalogue, PageText &page,
                       Video &video, PageActions &actions)
    : m_scene(scene), m_frame(frame), m_catalogue(catalogue), m_page(page), m_video(video),
      m_actions(actions)
{
    const auto setUp = [this](QTimer &timer, int interval, void (PageTimers::*handler)()) {
        timer.setInterval(interval);
        // Qt's default coarse timers may be off by 5 percent, or 25 ms on the 500 ms timer;
        // precise ones aim at the millisecond.
        timer.setTimerType(Qt::PreciseTimer);
        // With the timer as context, the connection ends when the timer is destroyed, before the
        // captured this can go stale.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, handler] { (this->*handler)(); });
    };
    setUp(openEntryPageTimer, 500, &PageTimers::openEntryPageOnceGone);
    setUp(openSpritePageTimer, 200, &PageTimers::openSpritePageOnceGone);
    setUp(driftSlowdownTimer, 100, &PageTimers::slowDriftDown);
    setUp(showTextTimer, 1, &PageTimers::showText);
    QObject::connect(&video.events, &VideoEvents::panelClicked, &openEntryPageTimer,
                     [this] { dismissPage(); });
}

void PageTimers::BeginPageChange()
{
    // A panel at its open place or beyond is told to leave through the flags; one short of it is
    // waited for by the timer.
    if (m_scene.PagePanel.X >= kPageOpenX) {
        m_frame.PageClosing = true;
        m_frame.PageOpen = false;
    } else {
        startIfStopped(openSpritePageTimer);
    }
}

void PageTimers::closePage()
{
    m_video.closeAndHide();
    BeginPageChange();
    m_frame.PageTextLoaded = false;
}

void PageTimers::dismissPage()
{
    closePage();
    m_page.clearText();
    m_frame.SpritesAway = false;
}

void PageTimers::tabSelectionChanged(const QByteArray &entry, int feature)
{
    // Just remembered: the entry page's tick reads both later, so a newer selection replaces one
    // that has not opened yet.
    m_entry = entry;
    m_feature = feature;
}

bool PageTimers::openOncePageGone(QTimer &timer)
{
    // At a width of 400 the panel still counts as in sight at X = -400 and as gone at -401. A
    // false return leaves the timer running for another try.
    if (m_scene.PagePanel.X >= -m_scene.PagePanel.width()) return false;
    timer.stop();
    m_frame.SpritesAway = true;
    return true;
}

void PageTimers::openSpritePageOnceGone()
{
    if (!openOncePageGone(openSpritePageTimer)) return;
    m_frame.PageOpen = true;
    m_frame.PageClosing = false;
    m_page.LoadPageData();
}

void PageTimers::openEntryPageOnceGone()
{
    if (!openOncePageGone(openEntryPageTimer)) return;
    m_scene.PageBanner.Picture = m_scene.titleBannerPictures.at(m_feature);
    m_frame.PageOpen = true;
    m_frame.PageClosing = false;
    qCDebug(lcPage) << "the page of" << m_entry << "opens";
    m_page.LoadPageData();
    // Runs after LoadPageData so that the entry's own text is the last one loaded.
    loadEntryPage(m_entry);
}

void PageTimers::loadEntryPage(const QByteArray &entry)
{
    FrameFlags &frame = m_frame;
    PageText &page = m_page;
    // The first byte picks the kind; an empty entry becomes a zero byte and falls to the default,
    // which loads nothing.
    const char kind = entry.isEmpty() ? '\0' : entry[0];
    switch (kind) {
    case 'D':
        frame.OpenedFromSprite = false;
        page.LoadPageText("demos");
        m_actions.runActionSoon(0);
        break;
    case 'P':
        frame.OpenedFromSprite = false;
        page.LoadPageText("init");
        break;
    case 'S':
        page.LoadPageText("strategy");
        m_actions.runActionSoon(5);
        break;
    case 'U': {
        frame.OpenedFromSprite = false;
        ControlList &vahe = m_catalogue.vahe;
        // Cleared before the number is checked, so a caption leaves the catalogue's shared list
        // empty instead of holding the previous feature.
        vahe.ClearLines();
        // The "Utilities" caption carries no feature number: no launcher.
        const std::optional<int> n = EntryFeatureNumber(entry);
        if (!n) break;
        vahe.LoadLines(CatalogueFeatureFile(*n));
        // Patches are tried first, so a feature with both opens its patches.
        if (vahe.ValueOf(kPatchesPath) != kNone) {
            page.LoadPageText("patches");
            m_actions.runActionSoon(1);
        } else if (vahe.ValueOf(kToolsPath) != kNone) {
            page.LoadPageText("tools");
            m_actions.runActionSoon(2);
        }
        break;
    }
    case 'X':
        frame.OpenedFromSprite = false;
        // Without an AV movie the maps text is the one such a feature carries.
        page.LoadPageText(page.featureFile.ValueOf(kAVMoviePath) != kNone ? QByteArray("av")
                                                                          : QByteArray("maps"));
        break;
    default: break;
    }
}

void PageTimers::slowDriftDown()
{
    FrameFlags &frame = m_frame;
    // Moves the speed one step towards zero per tick: from 3 it goes 2, 1, 0, and the fourth tick
    // stops the timer. If the pointer is back over the view, the timer stops and the speed stays
    // as it is.
    if (frame.PointerOffView && frame.DriftSpeed > 0)
        --frame.DriftSpeed;
    else if (frame.PointerOffView && frame.DriftSpeed < 0)
        ++frame.DriftSpeed;
    else
        driftSlowdownTimer.stop();
}

void PageTimers::showText()
{
    // Makes the repeating timer fire once per start.
    showTextTimer.stop();
    m_page.ShowPageText();
}
