/*
 * Places the feature sprites in a chain from left to right and then the three background sprites
 * in the same way. Each x builds on the position and picture width of the sprite before. The draws
 * come from the shared random source, so the number and order of RandomBelow calls affect
 * everything drawn later.
 */
#include "data/startlayout.h"

#include "data/controllist.h"
#include "data/random.h"
#include "data/viewsize.h"

bool RandomPlacement(const QByteArray &method)
{
    return method == "-1";
}

QList<QPoint> PlaceSprites(int count, const QByteArray &xmethod, const QByteArray &ymethod,
                           const EntrySize &normalPicture)
{
    QList<QPoint> positions{QPoint(0, 90)};
    for (int i = 1; i <= count; ++i) {
        const int gap = RandomPlacement(xmethod) ? 5 * RandomBelow(5) : StrToInt(xmethod);
        const int x = positions[i - 1].x() + normalPicture(i - 1).width() + 20 + gap;
        int y;
        if (RandomPlacement(ymethod)) {
            // Separate statements fix the order of the three draws; their sum plus 80 lies between
            // 80 and 367.
            y = RandomBelow(120);
            y += RandomBelow(120);
            y += RandomBelow(50);
            y += 80;
        } else {
            y = StrToInt(ymethod);
        }
        // The limit is 390: a picture 100 high at y = 300 is moved to 80..89, at the cost of one
        // more draw. The last pass asks for entry count, one past the features, so normalPicture
        // must accept that index.
        if (normalPicture(i).height() + y >= kViewHeight - 50) y = RandomBelow(10) + 80;
        if (i < count) positions.append(QPoint(x, y));
    }
    return positions;
}

std::array<QPoint, 3> PlaceBgSprites(const QByteArray &bgymethod, const EntrySize &bgPicture)
{
    std::array<QPoint, 3> positions{};
    for (int n = 0; n < 3; ++n) {
        int x;
        if (n == 0) {
            x = RandomBelow(300);
        } else {
            x = 2 * bgPicture(n - 1).width() + positions[n - 1].x() + 20;
            x += 5 * RandomBelow(15);
        }
        int y = RandomPlacement(bgymethod) ? RandomBelow(350) + 80 : StrToInt(bgymethod);
        if (bgPicture(n).height() + y >= kViewHeight - 50) y = RandomBelow(100) + 80;
        positions[static_cast<size_t>(n)] = QPoint(x, y);
    }
    return positions;
}
