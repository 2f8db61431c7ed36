#pragma once
// The interval timers that sequence a page change, slow the drift down when
// the pointer leaves the view, and show the page's text box.
#include <QByteArray>
#include <QTimer>

class Catalogue;
class PageActions;
class PageText;
class Scene;
class Video;
struct FrameFlags;

class PageTimers {
public:
    // A click on the video panel (Video's events) dismisses the page.
    PageTimers(Scene &scene, FrameFlags &frame, Catalogue &catalogue, PageText &page, Video &video,
               PageActions &actions);

    // Slides an open page out, or starts the sprite page's timer to slide the
    // next one in once no page is on screen.
    void BeginPageChange();
    // The page goes (an entry chosen in the tab strip, or a dismissal): its
    // video closes, the page change begins and its text counts as not loaded.
    void closePage();
    // A press beside the page or on its video: closePage, the page's text is
    // hidden and cleared, and the sprites fly back.
    void dismissPage();
    // The tab strip's selection changed: the entry last chosen and the
    // feature last opened there, whose page the entry page's timer opens.
    void tabSelectionChanged(const QByteArray &entry, int feature);
    // The timers' ticks, in the order of the timers below.
    void openEntryPageOnceGone();
    void openSpritePageOnceGone();
    void slowDriftDown();
    void showText();

    // Opens the page of a tab strip entry once the old page is gone; the same
    // for a sprite's page; slows the drift while the pointer is off the view;
    // shows the page's text box.
    QTimer openEntryPageTimer, openSpritePageTimer, driftSlowdownTimer, showTextTimer;

private:
    // What both page timers do once no page is on screen: the
    // sprites fly out and the new page's data is loaded. False while the old
    // page is still in sight.
    bool openOncePageGone(QTimer &timer);
    // The launcher action and the text of the entry's page, by its kind.
    void loadEntryPage(const QByteArray &entry);

    Scene &m_scene;
    FrameFlags &m_frame;
    Catalogue &m_catalogue;
    PageText &m_page;
    Video &m_video;
    PageActions &m_actions;
    // The tab strip's selection, as it last told.
    QByteArray m_entry;
    int m_feature = 0;
};
