/*
 * Computes the start layout from picture sizes, placement methods and a random sequence passed by
 * reference through each stage. Every draw moves that sequence on, so adding, dropping or
 * reordering one changes all later positions and banner picks.
 */
#include "data/startlayout.h"

#include "data/bannerentries.h"
#include "data/controllist.h"
#include "data/random.h"
#include "data/viewsize.h"

namespace {

QList<QPoint> placeSprites(const StartLayoutInput &in, RandomSequence &random)
{
    const int count = in.spriteCount;
    QList<QPoint> positions{QPoint(0, 90)};
    for (int i = 1; i <= count; ++i) {
        const int gap = RandomPlacement(in.xmethod) ? 5 * random.below(5) : StrToInt(in.xmethod);
        // A picture 40 px wide at x 0 with a draw of 3 puts the next sprite at 0 + 40 + 20 + 15 =
        // 75.
        const int x = positions[i - 1].x() + in.normalPicture(i - 1).width() + 20 + gap;
        int y;
        if (RandomPlacement(in.ymethod)) {
            // Separate statements fix the order of the three draws, which a single sum would leave
            // to the compiler. The result is 80 to 367.
            y = random.below(120);
            y += random.below(120);
            y += random.below(50);
            y += 80;
        } else {
            y = StrToInt(in.ymethod);
        }
        // The limit is 390: a picture 60 px high at y 330 is moved to 80..89. This applies to a
        // fixed y too, and then costs a draw.
        if (in.normalPicture(i).height() + y >= kViewHeight - 50) y = random.below(10) + 80;
        if (i < count) positions.append(QPoint(x, y));
    }
    return positions;
}

std::array<QPoint, 3> placeBgSprites(const StartLayoutInput &in, RandomSequence &random)
{
    std::array<QPoint, 3> positions{};
    for (int n = 0; n < 3; ++n) {
        int x;
        if (n == 0) {
            x = random.below(300);
        } else {
            // Twice the previous width is left free: 50 px at x 100 gives 220, plus 0 to 70 in
            // steps of 5.
            x = 2 * in.bgPicture(n - 1).width() + positions[n - 1].x() + 20;
            x += 5 * random.below(15);
        }
        int y = RandomPlacement(in.bgymethod) ? random.below(350) + 80 : StrToInt(in.bgymethod);
        if (in.bgPicture(n).height() + y >= kViewHeight - 50) y = random.below(100) + 80;
        positions[static_cast<size_t>(n)] = QPoint(x, y);
    }
    return positions;
}

} // namespace

bool RandomPlacement(const QByteArray &method)
{
    return method == "-1";
}

StartLayout MakeStartLayout(const StartLayoutInput &input, const StartLayoutSteps &steps,
                            RandomSequence &random)
{
    StartLayout layout;
    layout.sprites = placeSprites(input, random);
    // Called without a test, so this step must be set; only bannersPicked may be empty.
    layout.bannerCounts = steps.spritesPlaced(layout.sprites);
    layout.bannerPicks = PickBannerEntries(layout.bannerCounts, random);
    if (steps.bannersPicked) steps.bannersPicked(layout.bannerCounts, layout.bannerPicks);
    layout.bgSprites = placeBgSprites(input, random);
    return layout;
}
