/*
 * Replaces one feature page with another in two steps: a request loads the new feature file and
 * sends the old page away, then a repeating timer polls the panel's position until the view is
 * free. A sprite press loads its picture and data at once, while a tab strip entry leaves banner,
 * data and text to its tick. Both ticks pass through openOncePageGone and openPage. An entry has
 * to be told through entryChosen before that tick, which reads chosenEntry and chosenFeature as
 * they then stand.
 */
#include "page/pagechange.h"

#include "data/catalogue.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "page/pageactions.h"
#include "page/pagetext.h"
#include "page/video.h"
#include "platform/base/timers.h"
#include "platform/disc/discpath.h"
#include "scene/pagelayout.h"
#include "scene/scene.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPage, "qrax.page", QtWarningMsg)

PageChange::PageChange(Scene &scene, PageText &page, Video &video, PageActions &actions)
    : m_scene(scene), m_page(page), m_video(video), m_actions(actions)
{
    setUpIntervalTimer(m_openEntryPageTimer, 500, [this] { openEntryPageOnceGone(); });
    setUpIntervalTimer(m_openSpritePageTimer, 200, [this] { openSpritePageOnceGone(); });
    setUpIntervalTimer(m_showTextTimer, 1, [this] { showText(); });
    // The timer is the connection's context object, so the connection ends with this object's
    // timers and the lambda cannot run on a destroyed this.
    QObject::connect(&video.events, &VideoEvents::panelClicked, &m_openEntryPageTimer,
                     [this] { dismissPage(); });
}

void PageChange::openSpritePage(int n)
{
    m_scene.PageBanner.Picture = m_scene.titleBannerPictures.at(n);
    openedFromSprite = true;
    const QString file = FeatureFile(n);
    // A sprite without a feature file keeps only its banner and the flag.
    if (!DiscPath::fileExists(file)) return;
    // The file comes first: the picture and the page data are both read from featureFile.
    m_page.featureFile.LoadLines(file);
    m_page.LoadFeaturePicture();
    spritesAway = true;
    BeginPageChange();
    m_page.LoadPageData(openedFromSprite);
}

void PageChange::entryChosen(const QByteArray &entry)
{
    chosenEntry = entry;
}

void PageChange::openEntryPageSoon(int n)
{
    const QString file = FeatureFile(n);
    // Without a file the page in sight stays and chosenFeature keeps its value.
    if (!DiscPath::fileExists(file)) return;
    // A page still in sight goes first.
    if (m_scene.PagePanel.X > kPageGoneX) closePage();
    chosenFeature = n;
    m_page.featureFile.LoadLines(file);
    startIfStopped(m_openEntryPageTimer);
}

void PageChange::BeginPageChange()
{
    if (m_scene.PagePanel.X >= kPageOpenX) {
        pageClosing = true;
        pageOpen = false;
    } else {
        startIfStopped(m_openSpritePageTimer);
    }
}

void PageChange::closePage()
{
    m_video.closeAndHide();
    BeginPageChange();
    m_page.forgetLoadedText();
}

void PageChange::dismissPage()
{
    closePage();
    m_page.clearText();
    spritesAway = false;
}

void PageChange::pageGone()
{
    pageClosing = false;
}

void PageChange::showTextSoon()
{
    if (!m_page.textShown()) startIfStopped(m_showTextTimer);
}

bool PageChange::openOncePageGone(QTimer &timer)
{
    // The panel has to be wholly past the left edge: with a width of 400, X = -400 still waits and
    // -401 passes. Until then the timer keeps running and the next tick tries again.
    if (m_scene.PagePanel.X >= -m_scene.PagePanel.width()) return false;
    timer.stop();
    spritesAway = true;
    return true;
}

void PageChange::openPage()
{
    pageOpen = true;
    pageClosing = false;
    m_page.LoadPageData(openedFromSprite);
}

void PageChange::openSpritePageOnceGone()
{
    if (!openOncePageGone(m_openSpritePageTimer)) return;
    openPage();
}

void PageChange::openEntryPageOnceGone()
{
    if (!openOncePageGone(m_openEntryPageTimer)) return;
    // The banner changes at the tick and not at the choice, so the outgoing page keeps its own
    // until it is out of sight.
    m_scene.PageBanner.Picture = m_scene.titleBannerPictures.at(chosenFeature);
    qCDebug(lcPage) << "the page of" << chosenEntry << "opens";
    openPage();
    // Comes after openPage, whose LoadPageData may put the description in the text box; the
    // entry's text then replaces it.
    loadEntryPage(chosenEntry);
}

void PageChange::loadEntryPage(const QByteArray &entry)
{
    PageText &page = m_page;
    const char kind = entry.isEmpty() ? '\0' : entry[0];
    switch (kind) {
    case 'D':
        openedFromSprite = false;
        page.LoadPageText("demos");
        m_actions.runActionSoon(0);
        break;
    case 'P':
        openedFromSprite = false;
        page.LoadPageText("init");
        break;
    case 'S':
        page.LoadPageText("strategy");
        m_actions.runActionSoon(5);
        break;
    case 'U': {
        openedFromSprite = false;
        // A local list, so that the page's own featureFile, from which LoadPageText takes the
        // text, is left alone.
        ControlList featureFile{ControlList::Lenient};
        // The "Utilities" caption carries no feature number: no launcher.
        const std::optional<int> n = EntryFeatureNumber(entry);
        if (!n) break;
        featureFile.LoadLines(CatalogueFeatureFile(*n));
        // Patches win when a feature has both patches and tools; with neither, text and launcher
        // stay as they are.
        if (featureFile.ValueOf(kPatchesPath) != kNone) {
            page.LoadPageText("patches");
            m_actions.runActionSoon(1);
        } else if (featureFile.ValueOf(kToolsPath) != kNone) {
            page.LoadPageText("tools");
            m_actions.runActionSoon(2);
        }
        break;
    }
    case 'X':
        openedFromSprite = false;
        // Without an AV movie the maps text is the one such a feature carries.
        page.LoadPageText(page.featureFile.ValueOf(kAVMoviePath) != kNone ? QByteArray("av")
                                                                          : QByteArray("maps"));
        break;
    default: break;
    }
}

void PageChange::showText()
{
    // The timer repeats, so it stops at its first tick; otherwise the box would be shown again
    // every millisecond.
    m_showTextTimer.stop();
    m_page.ShowPageText();
}
