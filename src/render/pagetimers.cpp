/*
 * Sequences a page change with timers and slows the drift. BeginPageChange marks an open page as
 * closing or arms bouncer2; bouncer and bouncer2 each poll the panel's X until the old page has
 * left, and only then load the next one. They report the motion through the shared flags in the
 * form's frame. The bouncer path also picks a text and a launcher from the tab strip entry that
 * SelectRow stored.
 */
#include "render/pagetimers.h"

#include "app/mainform.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "platform/base/timers.h"
#include "render/pagelayout.h"

PageTimers::PageTimers(TMainForm &form) : m_form(form)
{
    const auto setUp = [this](QTimer &timer, int interval, void (PageTimers::*handler)()) {
        timer.setInterval(interval);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, handler] { (this->*handler)(); });
    };
    setUp(bouncer, 500, &PageTimers::bouncerTimer);
    setUp(bouncer2, 200, &PageTimers::bouncer2Timer);
    setUp(decellerator, 100, &PageTimers::decelleratorTimer);
    setUp(texter, 1, &PageTimers::texterTimer);
}

void PageTimers::BeginPageChange()
{
    Scene &scene = m_form.scene;
    FrameFlags &frame = m_form.frame;
    if (scene.PagePanel.X >= kPageOpenX) {
        frame.PageClosing = true;
        frame.PageOpen = false;
    } else {
        EnableTimer(bouncer2);
    }
}

void PageTimers::closePage()
{
    m_form.video.closeAndHide();
    BeginPageChange();
    m_form.frame.PageTextLoaded = false;
}

void PageTimers::dismissPage()
{
    closePage();
    m_form.page.clearText();
    // closePage leaves this flag alone, so choosing another tab strip entry does not call the
    // sprites back.
    m_form.frame.SpritesAway = false;
}

void PageTimers::bouncer2Timer()
{
    Scene &scene = m_form.scene;
    FrameFlags &frame = m_form.frame;
    PageText &page = m_form.page;
    // X is the left edge, so the panel is out of view once X drops below minus its width: at width
    // 400, -400 still waits and -401 goes on.
    if (scene.PagePanel.X >= -scene.PagePanel.width()) return;
    bouncer2.stop();
    frame.SpritesAway = true;
    frame.PageOpen = true;
    frame.PageClosing = false;
    page.LoadPageData();
}

void PageTimers::bouncerTimer()
{
    Scene &scene = m_form.scene;
    FrameFlags &frame = m_form.frame;
    TabStrip &strip = m_form.strip;
    PageText &page = m_form.page;
    if (scene.PagePanel.X >= -scene.PagePanel.width()) return;
    bouncer.stop();
    frame.SpritesAway = true;
    scene.PageBanner.Picture = scene.BannerList.at(strip.SelectedFeature);
    frame.PageOpen = true;
    frame.PageClosing = false;
    page.LoadPageData();

    const QByteArray &entry = strip.SelectedEntry;
    const char kind = entry.isEmpty() ? '\0' : entry[0];
    switch (kind) {
    case 'D':
        frame.OpenedFromSprite = false;
        page.LoadPageText("demos");
        // Set before the tabber is armed, because tabberTimer hands it to RunAction when it fires.
        strip.PendingLauncher = 0;
        EnableTimer(strip.tabber);
        break;
    case 'P':
        frame.OpenedFromSprite = false;
        page.LoadPageText("init");
        break;
    case 'S':
        page.LoadPageText("strategy");
        strip.PendingLauncher = 5;
        EnableTimer(strip.tabber);
        break;
    case 'U': {
        frame.OpenedFromSprite = false;
        ControlList &vahe = m_form.catalogue.vahe;
        // Cleared before the number is tested, so a caption leaves no lines of an earlier feature
        // behind.
        vahe.ClearLines();
        // The "Utilities" caption carries no feature number: no launcher.
        const std::optional<int> n = EntryFeatureNumber(entry);
        if (!n) break;
        vahe.LoadLines(CatalogueFeatureFile(*n));
        // Patches win when a feature has both paths; with neither, no text is loaded here and no
        // launcher is armed.
        if (vahe.ValueOf(kPatchesPath) != kNone) {
            page.LoadPageText("patches");
            strip.PendingLauncher = 1;
            EnableTimer(strip.tabber);
        } else if (vahe.ValueOf(kToolsPath) != kNone) {
            page.LoadPageText("tools");
            strip.PendingLauncher = 2;
            EnableTimer(strip.tabber);
        }
        break;
    }
    case 'X':
        frame.OpenedFromSprite = false;
        // Without an AV movie the maps text is the one such a feature carries.
        page.LoadPageText(page.fbox.ValueOf(kAVMoviePath) != kNone ? QByteArray("av")
                                                                   : QByteArray("maps"));
        break;
    default: break;
    }
}

void PageTimers::decelleratorTimer()
{
    FrameFlags &frame = m_form.frame;
    // Moves the speed one step towards zero per tick: 3 takes three ticks, and a fourth stops the
    // timer. A pointer back over the view also stops it, leaving the speed as it stands.
    if (frame.PointerOffView && frame.DriftSpeed > 0)
        --frame.DriftSpeed;
    else if (frame.PointerOffView && frame.DriftSpeed < 0)
        ++frame.DriftSpeed;
    else
        decellerator.stop();
}

void PageTimers::texterTimer()
{
    texter.stop();
    m_form.page.ShowPageText();
}
