#pragma once
// The start layout: where start-up places the feature sprites and the
// background sprites, and which entry each banner slot shows. Its draws come
// from one random sequence in one order: the sprite row, one pick per banner
// slot in slot order, the background row. MakeStartLayout is that order, for
// the scene, the checker and a disc's cover alike.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>

class RandomSequence;

// Size of an image-list entry by index (an entry without a picture is 0x0).
using EntrySize = std::function<QSize(int)>;
// A value per banner slot, slots 1..3 (index 0 unused).
using BannerSlots = std::array<int, 4>;

// A placement method ("*xmethod", "*ymethod", "*bgymethod") of "-1" places
// at random; any other value is a number.
bool RandomPlacement(const QByteArray &method);

// What the draws depend on: the feature count, the placement methods ("-1"
// or a number; a bad number raises "'%s' is not a valid integer value" where
// it is first used) and the sizes of the normal sprite pictures and of the
// background sprite pictures (the latter asked for after the banner picks).
struct StartLayoutInput {
    int spriteCount = 0;
    QByteArray xmethod, ymethod, bgymethod;
    EntrySize normalPicture;
    EntrySize bgPicture;
};

// What start-up does between the draws. Once the sprite row is placed it
// loads the rest of the scene's pictures and reads the banner files:
// spritesPlaced returns the slots' entry counts, which the picks need. Once
// the picks are drawn it shows the banners (bannersPicked, with the counts
// as the picks leave them; may be empty), before the background row. Either
// may raise, which ends the layout there.
struct StartLayoutSteps {
    std::function<BannerSlots(const QList<QPoint> &sprites)> spritesPlaced;
    std::function<void(const BannerSlots &counts, const BannerSlots &picks)> bannersPicked;
};

struct StartLayout {
    // The feature sprites' start positions: the leader at 0,90, then one
    // pass per feature and one past the last (its draws are made, its
    // result dropped); max(count, 1) positions.
    QList<QPoint> sprites;
    // The slots' entry counts as the picks leave them (below 2 becomes 1),
    // and the entry each slot shows.
    BannerSlots bannerCounts{};
    BannerSlots bannerPicks{};
    std::array<QPoint, 3> bgSprites{};
};

StartLayout MakeStartLayout(const StartLayoutInput &input, const StartLayoutSteps &steps,
                            RandomSequence &random);

// Where the page's control bar stands in the main view, from the start: a
// bar of `width` px placed against 640, the window's width.
inline constexpr QPoint ControlBarPlace(int width)
{
    return {640 - width, 10};
}

// The page slides out while its window's X is at least this, so it comes to
// rest between -351 and -348: only a page window or title banner picture
// narrower than 348 px gets wholly off the view.
inline constexpr int kPageSlideOutEnd = -347;
// How far the page slides out at least, and whether a picture of `width`
// px gets wholly off the view that way.
inline constexpr int kPageSlideOutRoom = 1 - kPageSlideOutEnd;
inline constexpr bool SlidesWhollyOut(int width)
{
    return width < kPageSlideOutRoom;
}
