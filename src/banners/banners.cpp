#include "banners/banners.h"

#include "banners/links.h"
#include "banners/opentarget.h"
#include "data/discfiles.h"
#include "data/windowlayout.h"
#include "platform/base/text.h"
#include "platform/draw/frameplayer.h"
#include "platform/draw/gifbanner.h"

Banners::Banners() : m_player(FramePlayer::onQtConnection(&m_clock)) {}

// The slots, children of the window, may outlive the clock and the player:
// they hold them by guarded pointers.
Banners::~Banners() = default;

void Banners::createControls(QWidget *window, QWidget *strip)
{
    const auto makeSlot = [this, window](const QRect &place, auto onClick) {
        auto *view = new GifBanner(&m_clock, m_player.get(), window);
        view->setGeometry(place);
        QObject::connect(view, &GifBanner::clicked, view, onClick);
        return view;
    };
    for (int k = 1; k <= 3; ++k)
        bannerViews[k] = makeSlot(kBannerSlots[k - 1], [this, k] { openBanner(k); });
    // Shown only once the banners are set up.
    bannerViews[1]->setPainting(false);

    magazineLink = makeSlot(kMagazineLinkRect, [this] { openMagazine(); });
    magazineLink->setPainting(false);
    // The tab strip takes the clicks on the row where the two overlap.
    if (strip) magazineLink->stackUnder(strip);
}

BannerSlots Banners::readBannerFiles()
{
    for (int k = 1; k <= 3; ++k)
        bannerLists[k].LoadLines(BannerFile(k));
    for (int k = 1; k <= 3; ++k)
        BannerEntryCount[k] = HighestBannerEntry(bannerLists[k], BannerEntryCount[k]);
    return BannerEntryCount;
}

void Banners::showBanners(const BannerSlots &counts, const BannerSlots &picks)
{
    BannerEntryCount = counts;
    for (int k = 1; k <= 3; ++k) {
        const BannerEntry entry = ReadBannerEntry(bannerLists[k], picks[k]);
        BannerPicture[k] = entry.picture;
        BannerTarget[k] = entry.target;
    }

    {
        // The banners start together when all are loaded: frames that fall
        // due alike share wake-ups.
        const AnimationClock::Together together(&m_clock);
        for (int k = 1; k <= 3; ++k) {
            bannerViews[k]->load(fromCp1252(BannerPicture[k]));
            bannerViews[k]->update();
        }
    }

    bannerViews[1]->setEndless(true);
    bannerViews[1]->move(kBannerSlots[0].topLeft());
    bannerViews[1]->setPainting(true);
}

void Banners::setHeld(bool held)
{
    for (GifBanner *view : {bannerViews[1], bannerViews[2], bannerViews[3], magazineLink})
        if (view) view->setHeld(held);
}

void Banners::openBanner(int k)
{
    OpenTarget(BannerTarget[k]);
}

void Banners::openMagazine()
{
    OpenTarget(QByteArrayLiteral(QRAX_MAGAZINE_URL));
}
