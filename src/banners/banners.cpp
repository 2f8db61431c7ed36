#include "app/mainform.h"
#include "banners/opentarget.h"
#include "data/random.h"
#include "platform/discpath.h"
#include "platform/text.h"

namespace {

QByteArray entryKey(int n)
{
    return '*' + QByteArray::number(n);
}

// The highest n in 0..LineCount whose key line "*n" is in the list, or `count`
// when there is none. One pass over the lines: a key line is "*" and a
// decimal number without leading zeros, and only digits and the asterisk
// occur in it, so letter case plays no part.
int highestEntry(const ControlList &list, int count)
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

} // namespace

void TMainForm::createBannerControls()
{
    const auto makeSlot = [this](int x, void (TMainForm::*handler)()) {
        auto *view = new GifBanner(this);
        view->setGeometry(x, 445, 130, 30);
        connect(view, &GifBanner::clicked, this, handler);
        return view;
    };
    gban1 = makeSlot(177, &TMainForm::gban1Click);
    gban2 = makeSlot(314, &TMainForm::gban2Click);
    gban3 = makeSlot(451, &TMainForm::gban3Click);
    // Shown only once the banners are set up.
    gban1->setPainting(false);

    GIFImage1 = new GifBanner(this);
    GIFImage1->setGeometry(0, 23, 121, 58);
    GIFImage1->setPainting(false);
    connect(GIFImage1, &GifBanner::clicked, this, &TMainForm::GIFImage1Click);
    // The tab strip takes the clicks on the row where the two overlap.
    GIFImage1->stackUnder(DXDraw1);
}

void TMainForm::LoadBanners()
{
    ControlList *lists[4] = {nullptr, &banners.gban1ctl, &banners.gban2ctl, &banners.gban3ctl};
    GifBanner *views[4] = {nullptr, gban1, gban2, gban3};

    for (int k = 1; k <= 3; ++k)
        lists[k]->LoadLines(QStringLiteral("Database\\Control\\gban%1.txt").arg(k));

    for (int k = 1; k <= 3; ++k)
        banners.BannerEntryCount[k] = highestEntry(*lists[k], banners.BannerEntryCount[k]);

    // One draw per slot with two entries or more, in slot order. A draw of 0
    // counts as entry 1, so the last entry is never picked.
    for (int k = 1; k <= 3; ++k) {
        int &count = banners.BannerEntryCount[k];
        int entry = 1;
        if (count >= 2) {
            entry = RandomBelow(count);
            if (entry == 0) entry = 1;
        } else {
            count = 1;
        }
        const ControlList &list = *lists[k];
        const int at = list.FindLine(entryKey(entry));
        banners.BannerPicture[k] = list.LineAt(at + 1);
        banners.BannerTarget[k] = list.LineAt(at + 2);
    }

    for (int k = 1; k <= 3; ++k) {
        views[k]->load(DiscPath::resolve(fromCp1252(banners.BannerPicture[k])));
        views[k]->update();
    }

    gban1->setEndless(true);
    gban1->move(177, 445);
    gban1->setPainting(true);
}

void TMainForm::gban1Click()
{
    OpenTarget(banners.BannerTarget[1]);
}

void TMainForm::gban2Click()
{
    OpenTarget(banners.BannerTarget[2]);
}

void TMainForm::gban3Click()
{
    OpenTarget(banners.BannerTarget[3]);
}

void TMainForm::GIFImage1Click()
{
    OpenTarget(QByteArrayLiteral(QRAX_MAGAZINE_URL));
}
