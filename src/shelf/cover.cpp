// SPDX-License-Identifier: GPL-2.0-or-later
#include "shelf/cover.h"

#include "data/bannerentries.h"
#include "data/catalogue.h"
#include "data/controllist.h"
#include "data/discfiles.h"
#include "data/featurekeys.h"
#include "data/random.h"
#include "data/scenepictures.h"
#include "data/settings.h"
#include "data/startlayout.h"
#include "data/striplayout.h"
#include "data/windowlayout.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/disc/discpath.h"
#include "platform/draw/bannerframe.h"
#include "platform/draw/picturecanvas.h"
#include "platform/draw/pictures.h"
#include "platform/draw/viewlayers.h"
#include "platform/formats/bitmaps.h"
#include "shelf/boundeddisc.h"
#include "shelf/links.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// What the first frame is drawn from, loaded as start-up loads it.
struct FirstFrame {
    // FeatureCount entries of this struct's feature arrays are filled and drawn; the rest stay
    // empty.
    Settings settings;
    QImage leftBar, bottomBar, grid, frameBar;
    ImageList spritePictures{kMaxFeatures, qRgb(0, 0, 0), true};
    ImageList headerPictures{5, kSectionHeaderKey.colour, kSectionHeaderKey.transparent};
    ImageList bgPictures{3, qRgb(0, 0, 0), true};
    PictureItem controlBarPicture;
    std::array<SceneItem, kMaxFeatures> sprites{};
    std::array<SceneItem, 5> headers{};
    std::array<SceneItem, 3> bgSprites{};
    // Made from the address of controlBarPicture, so a FirstFrame is handed on by reference and
    // must stay where it was loaded: a copy's item would point into the first one.
    SceneItem controlBar;
    std::array<QImage, 3> banners;
};

void loadKeyed(PictureItem &entry, const QString &file, const DrawKey &key)
{
    entry.setPicture(LoadBitmap(file));
    entry.transparent = key.transparent;
    entry.keyColour = key.colour;
    entry.prepare();
}

QSize sizeIn(const ImageList &list, int i)
{
    // An index past the end gives a default QSize, which is invalid (-1 x -1), instead of reaching
    // outside the list.
    if (i >= list.count()) return {};
    return {list.item(i).width(), list.item(i).height()};
}

// Reads and places everything the first frame shows; raises the first
// error, as start-up would (which then shows an error box instead).
void loadFirstFrame(FirstFrame &f)
{
    bool musicOff = false;
    // The settings come first: the feature count, the use of the grid and the control file's
    // values decide which files are read below and with what keys.
    f.settings.load(musicOff);
    const Settings &s = f.settings;
    const int count = s.FeatureCount;
    const ControlList &keys = s.controlFile;

    f.leftBar = LoadBitmap(QLatin1String(kLeftBarFile));
    f.bottomBar = LoadBitmap(QLatin1String(kBottomBarFile));
    if (s.useGrid())
        f.grid = LoadBitmap(QLatin1String(kGridFile)).convertToFormat(QImage::Format_RGB32);
    f.frameBar = LoadBitmap(QLatin1String(kFrameBarFile)).convertToFormat(QImage::Format_RGB32);
    for (int n = 0; n < count; ++n)
        loadKeyed(f.spritePictures.item(n), SpritePictureFile(n),
                  NormalSpritePictureKey(n, keys.ValueOf(XprKey(n))));
    for (int k = 0; k < 5; ++k)
        loadKeyed(f.headerPictures.item(k), SectionHeaderFile(k, false), kSectionHeaderKey);
    loadKeyed(f.controlBarPicture, QLatin1String(kPagePictureFiles[2]), kPagePictureKey);
    for (int n = 0; n < 3; ++n)
        loadKeyed(f.bgPictures.item(n), BackgroundSpriteFile(n),
                  SpritePictureKey(keys.ValueOf(BgXprKey(n))));

    // Banners count from 1 here, so element 0 of these arrays stays unused; f.banners counts from
    // 0, so banner 3 ends in f.banners[2].
    std::array<ControlList, 4> bannerLists{
        ControlList{ControlList::Strict}, ControlList{ControlList::Strict},
        ControlList{ControlList::Strict}, ControlList{ControlList::Strict}};
    BannerSlots counts{};
    for (int k = 1; k <= 3; ++k) {
        bannerLists[k].LoadLines(BannerFile(k));
        counts[k] = HighestBannerEntry(bannerLists[k], 0);
    }
    std::array<QByteArray, 4> bannerNames;
    const StartLayoutInput input{count,
                                 keys.ValueOf(kXMethod),
                                 keys.ValueOf(kYMethod),
                                 keys.ValueOf(kBgYMethod),
                                 [&f](int i) { return sizeIn(f.spritePictures, i); },
                                 [&f](int i) { return sizeIn(f.bgPictures, i); }};
    // The first step gives the layout the highest entry of each banner file; the second takes its
    // picks and fills bannerNames, so the names are there only once MakeStartLayout has returned.
    const StartLayoutSteps steps{[&counts](const QList<QPoint> &) { return counts; },
                                 [&](const BannerSlots &, const BannerSlots &picks) {
                                     for (int k = 1; k <= 3; ++k)
                                         bannerNames[k] =
                                             ReadBannerEntry(bannerLists[k], picks[k]).picture;
                                 }};
    // A new sequence for each cover: one shared between covers would go on from where the last
    // left it and could place the same disc differently.
    RandomSequence random;
    const StartLayout layout = MakeStartLayout(input, steps, random);

    for (int n = 0; n < count; ++n)
        f.sprites[n] =
            SceneItem{layout.sprites[n].x(), layout.sprites[n].y(), f.spritePictures.at(n)};
    for (int n = 0; n < 3; ++n)
        f.bgSprites[n] =
            SceneItem{layout.bgSprites[n].x(), layout.bgSprites[n].y(), f.bgPictures.at(n)};
    const StripLayout strip = LayOutTabStrip("00000", Catalogue());
    for (int k = 0; k < 5; ++k)
        f.headers[k] = SceneItem{kStripHeaderX, strip.headerY[k], f.headerPictures.at(k)};
    const QPoint bar = ControlBarPlace(f.controlBarPicture.width());
    f.controlBar = SceneItem{bar.x(), bar.y(), &f.controlBarPicture};
    // A banner shows what the disc holds: a name of this machine's files
    // is none of the disc's, and a banner that does not load is an empty
    // slot, as on the window.
    for (int k = 1; k <= 3; ++k) {
        const QString name = fromCp1252(bannerNames[k]);
        if (!name.startsWith(QLatin1Char('/')))
            f.banners[k - 1] = FirstBannerFrame(name, kBannerSlots[k - 1].size());
    }
}

// Paints from back to front, so the order matters: the links lie over the left bar and have to
// come after it.
QImage drawWindow(const FirstFrame &f)
{
    QImage window(kMainWindowWidth, kMainWindowHeight, QImage::Format_RGB32);
    window.fill(kClientColour);
    QPainter painter(&window);
    // A label shows its picture at its left edge, centred from top to bottom
    // (as the style aligns it).
    const auto barPicture = [&painter](const QImage &picture, const QRect &label) {
        // A picture 80 high in a label 100 high starts 10 below its top; one 120 high starts 10
        // above it.
        painter.drawImage(label.x(), label.y() + (label.height() - picture.height()) / 2, picture);
    };
    barPicture(f.leftBar, kLeftBarRect);

    // The strip, like the view below, is drawn on a canvas of its own, so its items' places count
    // from its own corner, not the window's.
    PictureCanvas strip(kStripWidth, kStripHeight);
    strip.copyKeyed(f.frameBar);
    DrawItems(strip, f.headers);
    painter.drawImage(kStripViewAt, strip.picture());

    PictureCanvas view(kViewWidth, kViewHeight);
    DrawViewBackground(view, f.settings.useGrid(), f.grid, f.bgSprites);
    DrawItems(view, std::span(f.sprites).first(static_cast<size_t>(f.settings.FeatureCount)));
    DrawItems(view, std::span(&f.controlBar, 1));
    painter.drawImage(kMainViewAt, view.picture());

    barPicture(f.bottomBar, kBottomBarRect);

    painter.drawImage(kLinksArea.topLeft(), StoredLinks());
    for (int k = 0; k < 3; ++k)
        if (!f.banners[k].isNull()) painter.drawImage(kBannerSlots[k].topLeft(), f.banners[k]);
    return window;
}

QString labelOf(const DiscFileSystem &disc)
{
    // A volume label of blanks alone counts as none. An image named My.Disc.iso is then called
    // My.Disc, as only the last ending is cut.
    const QString label = disc.volumeLabel().trimmed();
    if (!label.isEmpty()) return label;
    return QFileInfo(disc.imagePath()).completeBaseName();
}

} // namespace

std::shared_ptr<const DiscFileSystem> OpenDisc(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) return OpenDiscFolder(info.absoluteFilePath());
    if (!info.isFile()) return nullptr;
    DiscImageOpen image = OpenDiscImage(info.absoluteFilePath());
    return std::move(image.disc);
}

Cover DrawCover(std::shared_ptr<const DiscFileSystem> disc, QDeadlineTimer deadline)
{
    Cover cover;
    if (!disc) return cover;
    // Declared before `reading`, so that it is destroyed after the bounded disc that refers to it.
    ReadBudget budget;
    budget.deadline = deadline;
    // The loaders take file names and no disc, so this sets the one they read on this thread; it
    // has to last until the last file is read.
    const DiscPath::ThreadDisc reading(BoundedDisc(disc, budget));
    if (!IsDiscOfThisKind()) return cover;
    cover.label = labelOf(*disc);
    // From here each early return leaves a labelled cover without a picture; Drawn is set only at
    // the very end.
    cover.kind = Cover::Kind::Plain;
    FirstFrame frame;
    try {
        loadFirstFrame(frame);
    } catch (const QraxError &) {
        // Set by the clock alone: a missing file or a spent byte budget leaves it false while time
        // remains, as another try would end the same.
        cover.outOfTime = deadline.hasExpired();
        return cover;
    }
    // A refused read need not have raised an error: a banner that does not load is just left
    // empty. Without this check such a cover would pass for the disc's true one.
    if (budget.spent) {
        cover.outOfTime = deadline.hasExpired();
        return cover;
    }
    cover.picture = drawWindow(frame);
    cover.kind = Cover::Kind::Drawn;
    return cover;
}

Cover CoverOf(const QString &path, QDeadlineTimer deadline)
{
    return DrawCover(OpenDisc(path), deadline);
}

QImage ScaledCover(const QImage &picture, int longest)
{
    // A null picture is handed back as it is. With longest 256, 640 x 480 becomes 256 x 192, and
    // 200 x 150 stays, since nothing is scaled up.
    if (picture.isNull() || std::max(picture.width(), picture.height()) <= longest) return picture;
    return picture.scaled(longest, longest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
