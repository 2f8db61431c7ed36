#pragma once
// What the checker's passes share: the findings, and what the start-up has
// read from the disc so far, as the front-end holds it.
#include "findings.h"

#include "data/catalogue.h"
#include "data/controllist.h"
#include "data/settings.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <array>
#include <optional>

struct CheckContext {
    Findings findings;

    Settings settings;
    Catalogue catalogue;
    int spriteCount = 0;
    // The count comes from the feature files found, not from the control file.
    bool countUnknown = false;
    // The sizes of the normal sprite pictures and the background sprites
    // (0x0 where a picture does not load).
    std::array<QSize, kMaxFeatures> normalSizes{};
    std::array<QSize, 3> bgSizes{};
    // Banner slots 1..3: their files' lines and entry counts.
    std::array<ControlList, 4> bannerLists;
    std::array<int, 4> bannerCounts{};
};

// The start layout, when start-up gets that far.
struct StartLayoutSeen {
    QList<QPoint> sprites;
    std::array<int, 4> bannerPicks{};
    std::array<QByteArray, 4> bannerPictures, bannerTargets;
    std::optional<std::array<QPoint, 3>> bgSprites;
};
