#include "banners/banners.h"

#include "app/links.h"
#include "banners/opentarget.h"
#include "data/random.h"
#include "platform/discpath.h"
#include "platform/gifbanner.h"
#include "platform/text.h"

QByteArray BannerEntryKey(int n)
{
    return '*' + QByteArray::number(n);
}

// One pass over the lines: a key line is "*" and a decimal number without
// leading zeros, and only digits and the asterisk occur in it, so letter case
// plays no part.
int HighestBannerEntry(const ControlList &list, int count)
{
    const qint64 limit = list.LineCount();
    qint64 highest = -1;
    for (const QByteArray &line : list.lines()) {
        if (line.size() < 2 || line.size() > 11 || line[0] != '*') continue;
        if (line[1] == '0' && line.size() > 2) continue;
        qint64 n = 0;
        bool digits = true;
        for (qsizetype i = 1; i < line.size() && digits; ++i) {
            digits = line[i] >= '0' && line[i] <= '9';
            n = n * 10 + (line[i] - '0');
        }
        if (digits && n <= limit && n > highest) highest = n;
    }
    return highest >= 0 ? static_cast<int>(highest) : count;
}

int PickBannerEntry(int &count)
{
    int entry = 1;
    if (count >= 2) {
        entry = RandomBelow(count);
        if (entry == 0) entry = 1;
    } else {
        count = 1;
    }
    return entry;
}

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

void Banners::LoadBanners()
{
    ControlList *lists[4] = {nullptr, &gban1ctl, &gban2ctl, &gban3ctl};
    GifBanner *views[4] = {nullptr, gban1, gban2, gban3};

    for (int k = 1; k <= 3; ++k)
        lists[k]->LoadLines(QStringLiteral("Database\\Control\\gban%1.txt").arg(k));

    for (int k = 1; k <= 3; ++k)
        BannerEntryCount[k] = HighestBannerEntry(*lists[k], BannerEntryCount[k]);

    // One draw per slot with two entries or more, in slot order. A draw of 0
    // counts as entry 1, so the last entry is never picked.
    for (int k = 1; k <= 3; ++k) {
        const int entry = PickBannerEntry(BannerEntryCount[k]);
        const ControlList &list = *lists[k];
        const int at = list.FindLine(BannerEntryKey(entry));
        BannerPicture[k] = list.LineAt(at + 1);
        BannerTarget[k] = list.LineAt(at + 2);
    }

    for (int k = 1; k <= 3; ++k) {
        views[k]->load(DiscPath::resolve(fromCp1252(BannerPicture[k])));
        views[k]->update();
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
