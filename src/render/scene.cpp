// Scene set-up: every picture of the main view and the tab strip is loaded
// once here, keyed, prepared, and every scene item gets its start position.
#include "app/mainform.h"
#include "data/random.h"
#include "platform/errors.h"
#include "render/startlayout.h"

#include <QPixmap>

namespace {

// Loads a picture file into an entry, through the hidden picture holder.
PictureItem &loadEntry(::ImageList &list, int index, const QString &file)
{
    const QImage listloader = LoadBitmap(file);
    PictureItem &entry = list.item(index);
    entry.setPicture(listloader);
    return entry;
}

// Key rule of "*xpr" n for a normal sprite picture: "opaque" switches the
// key off, a colour name only changes the key colour.
void applyNormalKey(PictureItem &entry, const QByteArray &value)
{
    if (value == "opaque")
        entry.transparent = false;
    else
        entry.keyColour = Scene::ColourFromName(value);
}

// Key rule for highlighted sprite pictures and background sprites: a colour
// name also switches the key on.
void applyKey(PictureItem &entry, const QByteArray &value)
{
    if (value == "opaque") {
        entry.transparent = false;
    } else {
        entry.transparent = true;
        entry.keyColour = Scene::ColourFromName(value);
    }
}

// Size of an entry; entries past the list's end have no picture.
QSize entrySize(const ::ImageList &list, int index)
{
    if (index >= list.count()) return {};
    return {list.item(index).width(), list.item(index).height()};
}

// A picture keyed by its own top-left pixel.
void keyByCorner(PictureItem &entry)
{
    entry.transparent = true;
    entry.keyColour = entry.topLeft();
}

} // namespace

QRgb Scene::ColourFromName(const QByteArray &name)
{
    // Any other name keys black.
    return NamedColour(name).value_or(qRgb(0, 0, 0));
}

std::optional<QRgb> Scene::NamedColour(const QByteArray &name)
{
    static const struct {
        const char *name;
        QRgb colour;
    } colours[] = {
        {"clAqua", qRgb(0, 255, 255)},     {"clBlack", qRgb(0, 0, 0)},
        {"clBlue", qRgb(0, 0, 255)},       {"clDkGray", qRgb(128, 128, 128)},
        {"clFuchsia", qRgb(255, 0, 255)},  {"clGray", qRgb(128, 128, 128)},
        {"clGreen", qRgb(0, 128, 0)},      {"clLime", qRgb(0, 255, 0)},
        {"clLtGray", qRgb(192, 192, 192)}, {"clNavy", qRgb(0, 0, 128)},
        {"clOlive", qRgb(128, 128, 0)},    {"clPurple", qRgb(128, 0, 128)},
        {"clRed", qRgb(255, 0, 0)},        {"clSilver", qRgb(192, 192, 192)},
        {"clTeal", qRgb(0, 128, 128)},     {"clWhite", qRgb(255, 255, 255)},
        {"clYellow", qRgb(255, 255, 0)},   {"clMaroon", qRgb(128, 0, 0)},
    };
    for (const auto &c : colours)
        if (name == c.name) return c.colour;
    return std::nullopt;
}

Scene::Scene(TMainForm &form) : m_form(form)
{
    // Normal sprite pictures 0-4 and 9 start without a key.
    for (int i : {0, 1, 2, 3, 4, 9})
        ImageList.item(i).transparent = false;
    // Page pictures: black key for the banner stand-by and the plain window.
    Imagelist3.item(1).keyColour = qRgb(0, 0, 0);
    Imagelist3.item(11).keyColour = qRgb(0, 0, 0);
}

void Scene::loadGridIfPresent()
{
    if (!GridSurface.isNull()) return;
    try {
        GridSurface = LoadBitmap(QStringLiteral("Engine\\Images\\grid.bmp"))
                          .convertToFormat(QImage::Format_RGB32);
    } catch (const QraxError &) {
        GridSurface = QImage();
    }
}

void Scene::LoadScene()
{
    Scene &s = *this;
    const Settings &settings = m_form.settings;
    const int count = settings.FeatureCount;

    // 1. Placement methods, read as texts; a bad number is raised at its use.
    const QByteArray xmethod = settings.controlbox.ValueOf("*xmethod");
    const QByteArray ymethod = settings.controlbox.ValueOf("*ymethod");
    const QByteArray bgymethod = settings.controlbox.ValueOf("*bgymethod");

    // 2. The two bars around the views.
    // The bars are drawn on the screen's pixels as the views draw theirs.
    m_form.botbar->setPixmap(
        QPixmap::fromImage(ScaledForScreen(LoadBitmap(QStringLiteral("Engine\\Images\\botbar.bmp")),
                                           m_form.botbar->devicePixelRatioF())));
    m_form.leftbar->setPixmap(QPixmap::fromImage(
        ScaledForScreen(LoadBitmap(QStringLiteral("Engine\\Images\\leftbar.bmp")),
                        m_form.leftbar->devicePixelRatioF())));

    // 3.-4. Off-screen backgrounds, kept as RGB32 so a frame only copies.
    s.GridSurface = QImage();
    if (settings.UseGrid)
        s.GridSurface = LoadBitmap(QStringLiteral("Engine\\Images\\grid.bmp"))
                            .convertToFormat(QImage::Format_RGB32);
    s.TabBackSurface = LoadBitmap(QStringLiteral("Engine\\Images\\framebar.bmp"))
                           .convertToFormat(QImage::Format_RGB32);

    // 5.-6. Normal and highlighted sprite pictures.
    for (int n = 0; n < count; ++n) {
        PictureItem &entry =
            loadEntry(s.ImageList, n, QStringLiteral("Database\\Images\\ImageA%1.bmp").arg(n));
        applyNormalKey(entry, settings.controlbox.ValueOf("*xpr" + QByteArray::number(n)));
        entry.systemMemory = true;
        entry.prepare();
    }
    for (int n = 0; n < count; ++n) {
        PictureItem &entry =
            loadEntry(s.ImageList1, n, QStringLiteral("Database\\Images\\ImageB%1.bmp").arg(n));
        applyKey(entry, settings.controlbox.ValueOf("*xpr" + QByteArray::number(n)));
        entry.systemMemory = true;
        entry.prepare();
    }

    // 7. The sprite row, leader first. The pass one past the last feature
    // makes its draws; its result is not kept. The leader is placed first, so
    // that it stands at 0,90 even when a bad method stops the row.
    s.Sprites[0].X = 0;
    s.Sprites[0].Y = 90;
    const QList<QPoint> row =
        PlaceSprites(count, xmethod, ymethod, [&s](int i) { return entrySize(s.ImageList, i); });
    for (int n = 0; n < row.size(); ++n) {
        s.Sprites[static_cast<size_t>(n)].X = row[n].x();
        s.Sprites[static_cast<size_t>(n)].Y = row[n].y();
    }
    for (int n = 0; n < count; ++n)
        s.Sprites[n].Picture = s.ImageList.at(n);

    // 8.-9. Section header pictures of the tab strip.
    for (int k = 0; k < 5; ++k)
        loadEntry(s.LabelList, k, QStringLiteral("Engine\\Images\\HeaderA%1.bmp").arg(k)).prepare();
    for (int k = 0; k < 5; ++k)
        loadEntry(s.LabelList, 5 + k, QStringLiteral("Engine\\Images\\HeaderB%1.bmp").arg(k))
            .prepare();
    for (int k = 0; k < 5; ++k)
        s.SectionHeaders[k] = SceneItem{15, 0, s.LabelList.at(k)};

    // 10. The feature page's pictures.
    static const char *const pageFiles[12] = {
        "Engine\\Images\\Window.bmp",   "Database\\Images\\th_yoshi.bmp",
        "Engine\\Images\\Ctrlbar.bmp",  "Engine\\Images\\pause.bmp",
        "Engine\\Images\\rew.bmp",      "Engine\\Images\\ffw.bmp",
        "Engine\\Images\\play.bmp",     "Engine\\Images\\topswipe.bmp",
        "Engine\\Images\\botswipe.bmp", "Engine\\Images\\botswipe.bmp",
        "Engine\\Images\\stop.bmp",     "Engine\\Images\\window2.bmp",
    };
    for (int e = 0; e < 12; ++e) {
        PictureItem &entry = loadEntry(s.Imagelist3, e, QString::fromLatin1(pageFiles[e]));
        if (e == 0 || e == 11) keyByCorner(entry);
        if (e == 11) entry.systemMemory = true;
        entry.prepare();
    }
    for (int e = 0; e <= 10; ++e) {
        s.Imagelist3.item(e).systemMemory = true;
        s.Imagelist3.item(e).prepare();
    }

    // 11. Page items.
    s.PagePanel.Picture = s.Imagelist3.at(0);
    s.PageBanner.Picture = s.Imagelist3.at(1);
    s.ControlBar.Picture = s.Imagelist3.at(2);
    s.PauseControl.Picture = s.Imagelist3.at(3);
    s.RewControl.Picture = s.Imagelist3.at(4);
    s.FfwControl.Picture = s.Imagelist3.at(5);
    s.PlayControl.Picture = s.Imagelist3.at(6);
    s.ListTopMarker.Picture = s.Imagelist3.at(7);
    s.ListBottomMarker.Picture = s.Imagelist3.at(8);
    s.FeaturePicture.Picture = s.Imagelist3.at(9);
    s.StopControl.Picture = s.Imagelist3.at(10);

    // 12. Background sprites.
    for (int n = 0; n < 3; ++n) {
        PictureItem &entry =
            loadEntry(s.BGSpriteList, n, QStringLiteral("Database\\Images\\BGspr%1.bmp").arg(n));
        applyKey(entry, settings.controlbox.ValueOf("*bgxpr" + QByteArray::number(n)));
        entry.systemMemory = true;
        entry.prepare();
        s.BgSprites[n].Picture = s.BGSpriteList.at(n);
    }

    // 13.-15. Action buttons, their captions and the feature title banners,
    // each keyed by its top-left pixel.
    for (int k = 1; k <= 8; ++k) {
        PictureItem &entry =
            loadEntry(s.tablist, k - 1, QStringLiteral("Engine\\Images\\ctab%1.bmp").arg(k));
        keyByCorner(entry);
        entry.prepare();
    }
    for (int k = 1; k <= 8; ++k) {
        PictureItem &entry =
            loadEntry(s.TabCapList, k - 1, QStringLiteral("Engine\\Images\\ccap%1.bmp").arg(k));
        keyByCorner(entry);
        entry.prepare();
    }
    for (int n = 0; n < count; ++n) {
        PictureItem &entry =
            loadEntry(s.BannerList, n, QStringLiteral("Database\\Images\\Banner%1.bmp").arg(n));
        keyByCorner(entry);
        entry.prepare();
    }

    // 16. The banners draw from the same random sequence, so they come here.
    m_form.banners.LoadBanners();

    // 17. Background sprite row.
    const std::array<QPoint, 3> bgRow =
        PlaceBgSprites(bgymethod, [&s](int i) { return entrySize(s.BGSpriteList, i); });
    for (int n = 0; n < 3; ++n) {
        s.BgSprites[static_cast<size_t>(n)].X = bgRow[static_cast<size_t>(n)].x();
        s.BgSprites[static_cast<size_t>(n)].Y = bgRow[static_cast<size_t>(n)].y();
    }

    // 18. Action buttons and captions stand at the right edge; their Y is set
    // by every frame that draws them.
    for (int k = 0; k < 8; ++k) {
        s.ActionButtons[k] =
            SceneItem{kViewWidth - s.tablist.item(k).width() / 3 - 4, 0, s.tablist.at(k)};
        s.ActionCaptions[k] =
            SceneItem{kViewWidth - s.TabCapList.item(k).width() / 3 - 4, 0, s.TabCapList.at(k)};
    }

    // 19. The page starts out of sight to the left.
    const int w0 = s.Imagelist3.item(0).width();
    const auto place = [](SceneItem &item, int x, int y) {
        item.X = x;
        item.Y = y;
    };
    place(s.PagePanel, -10 - w0, 55);
    place(s.FeaturePicture, -10 - w0, 55);
    place(s.PauseControl, -100, s.PagePanel.Y + 257);
    place(s.PlayControl, -100, s.PagePanel.Y + 257);
    place(s.RewControl, s.PagePanel.X + 224, s.PagePanel.Y + 257);
    place(s.FfwControl, s.PagePanel.X + 224, s.PagePanel.Y + 257);
    place(s.PageBanner, -5 - w0, 20);
    // The control bar is placed against 640, the window's width.
    place(s.ControlBar, 640 - s.Imagelist3.item(2).width(), 10);
    place(s.ListTopMarker, -100, 0);
    place(s.ListBottomMarker, -100, 55);
    place(s.StopControl, 0, 0);
}
