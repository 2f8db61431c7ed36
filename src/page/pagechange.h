#pragma once
// A page change: the feature page opened from a sprite or a tab strip entry,
// the old page sliding out first, the sprites flying out and back, and the
// page's text box shown once the page is at rest. The page change holds the
// state of it, which the frame loop reads to move the sprites and the page,
// and its timers.
#include <QByteArray>
#include <QTimer>

class PageActions;
class PageText;
class Scene;
class Video;

class PageChange {
public:
    // A click on the video panel (Video's events) dismisses the page.
    PageChange(Scene &scene, PageText &page, Video &video, PageActions &actions);

    // A press on sprite n: its banner goes on the page and the page counts as
    // a sprite's; when the disc has its feature file, the file, its picture
    // and data load, the sprites fly out and the page change begins.
    void openSpritePage(int n);
    // The tab strip's choice: the entry last chosen (a caption too), whose
    // text and action the entry page opens with.
    void entryChosen(const QByteArray &entry);
    // An entry of feature n chosen in the tab strip: when the disc has the
    // feature file, a page still in sight goes, the file loads and the entry
    // page's timer opens the page once the old one is gone.
    void openEntryPageSoon(int n);
    // Slides an open page out, or starts the sprite page's timer to slide the
    // next one in once no page is on screen.
    void BeginPageChange();
    // The page goes (an entry chosen in the tab strip, or a dismissal): its
    // video closes, the page change begins and its text counts as not loaded.
    void closePage();
    // A press beside the page or on its video: closePage, the page's text is
    // hidden and cleared, and the sprites fly back.
    void dismissPage();

    // What the frame loop tells: the page that was closing has left the
    // view; the page is at rest, so its text box is due (unless shown).
    void pageGone();
    void showTextSoon();

    // The timers' ticks. Once the old page is gone: opens the page of the
    // entry chosen in the tab strip (entry page timer, every 500 ms), or a
    // sprite's page (sprite page timer, every 200 ms). Shows the page's text
    // box (show text timer, 1 ms).
    void openEntryPageOnceGone();
    void openSpritePageOnceGone();
    void showText();
    const QTimer &openEntryPageTimer() const { return m_openEntryPageTimer; }
    const QTimer &openSpritePageTimer() const { return m_openSpritePageTimer; }
    const QTimer &showTextTimer() const { return m_showTextTimer; }

    // Written here only. The page is to stand open: it slides in once the
    // sprites have flown out. It slides out until it and its banner have
    // left the view. It was opened from a sprite (else from the tab strip).
    // The sprites fly out, and stay out, or fly back home.
    bool pageOpen = false;
    bool pageClosing = false;
    bool openedFromSprite = true;
    bool spritesAway = false;
    // The tab strip's choice, as it last told: the entry, and the feature
    // whose page the entry page's timer opens.
    QByteArray chosenEntry;
    int chosenFeature = 0;

private:
    // What both page timers do once no page is on screen: the timer stops
    // and the sprites fly out. False while the old page is still in sight.
    bool openOncePageGone(QTimer &timer);
    // The page stands open, with the data of its feature file.
    void openPage();
    // The launcher action and the text of the entry's page, by its kind.
    void loadEntryPage(const QByteArray &entry);

    Scene &m_scene;
    PageText &m_page;
    Video &m_video;
    PageActions &m_actions;
    QTimer m_openEntryPageTimer, m_openSpritePageTimer, m_showTextTimer;
};
