#pragma once
// Where the scene set-up places the sprites at start-up. Pure functions of the
// placement methods of "Engine\Control\Ctr.txt" and the picture sizes; they
// draw from RandomBelow, so they must be called in the scene set-up's order:
// PlaceSprites, the banner picks, PlaceBgSprites.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>

// Size of an image-list entry by index (an entry without a picture is 0x0).
using EntrySize = std::function<QSize(int)>;

// A placement method ("*xmethod", "*ymethod", "*bgymethod") of "-1" places
// at random; any other value is a number.
bool RandomPlacement(const QByteArray &method);

// The feature sprites' start positions: the leader at 0,90, then one pass per
// feature and one past the last (its draws are made, its result dropped).
// Returns max(count, 1) positions. xmethod and ymethod are "-1" (random) or a
// number; a bad number raises "'%s' is not a valid integer value".
QList<QPoint> PlaceSprites(int count, const QByteArray &xmethod, const QByteArray &ymethod,
                           const EntrySize &normalPicture);

// The three background sprites' start positions, from bgymethod ("-1" or a
// number) and the sizes of the background sprite pictures.
std::array<QPoint, 3> PlaceBgSprites(const QByteArray &bgymethod, const EntrySize &bgPicture);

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
