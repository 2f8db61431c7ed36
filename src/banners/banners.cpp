#include "banners/banners.h"

#include "banners/links.h"
#include "banners/opentarget.h"
#include "data/discfiles.h"
#include "platform/base/text.h"
#include "platform/draw/animationclock.h"
#include "platform/draw/gifbanner.h"

void Banners::createControls(QWidget *window, QWidget *strip)
{
    const auto makeSlot = [this, window](int x, void (Banners::*handler)()) {
        auto *view = new GifBanner(window);
        view->setGeometry(x, 445, 130, 30);
        QObject::connect(view, &GifBanner::clicked, view, [this, handler] { (this->*handler)(); });
        return view;
    };
    gban1 = makeSlot(177, &Banners::gban1Click);
    gban2 = makeSlot(314, &Banners::gban2Click);
    gban3 = makeSlot(451, &Banners::gban3Click);
    // Shown only once the banners are set up.
    gban1->setPainting(false);

    GIFImage1 = makeSlot(0, &Banners::GIFImage1Click);
    GIFImage1->setGeometry(0, 23, 121, 58);
    GIFImage1->setPainting(false);
    // The tab strip takes the clicks on the row where the two overlap.
    if (strip) GIFImage1->stackUnder(strip);
}

BannerSlots Banners::readBannerFiles()
{
    ControlList *lists[4] = {nullptr, &gban1ctl, &gban2ctl, &gban3ctl};
    for (int k = 1; k <= 3; ++k)
        lists[k]->LoadLines(BannerFile(k));
    for (int k = 1; k <= 3; ++k)
        BannerEntryCount[k] = HighestBannerEntry(*lists[k], BannerEntryCount[k]);
    return BannerEntryCount;
}

void Banners::showBanners(const BannerSlots &counts, const BannerSlots &picks)
{
    const ControlList *lists[4] = {nullptr, &gban1ctl, &gban2ctl, &gban3ctl};
    GifBanner *views[4] = {nullptr, gban1, gban2, gban3};
    BannerEntryCount = counts;
    for (int k = 1; k <= 3; ++k) {
        const BannerEntry entry = ReadBannerEntry(*lists[k], picks[k]);
        BannerPicture[k] = entry.picture;
        BannerTarget[k] = entry.target;
    }

    {
        // The banners start together when all are loaded: frames that fall
        // due alike share wake-ups.
        const AnimationClock::Together together(AnimationClock::shared());
        for (int k = 1; k <= 3; ++k) {
            views[k]->load(fromCp1252(BannerPicture[k]));
            views[k]->update();
        }
    }

    gban1->setEndless(true);
    gban1->move(177, 445);
    gban1->setPainting(true);
}

void Banners::gban1Click()
{
    OpenTarget(BannerTarget[1]);
}

void Banners::gban2Click()
{
    OpenTarget(BannerTarget[2]);
}

void Banners::gban3Click()
{
    OpenTarget(BannerTarget[3]);
}

void Banners::GIFImage1Click()
{
    OpenTarget(QByteArrayLiteral(QRAX_MAGAZINE_URL));
}
