/*
 * Builds the disc paths of the scene's pictures and turns control-file colour values into drawing
 * keys. ScenePictureFiles strings the path functions and the page picture table into one ordered
 * list. On the key side, NamedColour looks a name up, KeyColourOf adds the cases of "opaque" and
 * unknown text, NormalSpriteKey and SpriteKey make a partial change of that, and keyed lays the
 * change over the picture's starting key. The functions share no changing state and open no files.
 */
#include "data/scenepictures.h"

QString SpritePictureFile(int n)
{
    return QStringLiteral("Database\\Images\\ImageA%1.bmp").arg(n);
}

QString HighlightedSpritePictureFile(int n)
{
    return QStringLiteral("Database\\Images\\ImageB%1.bmp").arg(n);
}

QString TitleBannerFile(int n)
{
    return QStringLiteral("Database\\Images\\Banner%1.bmp").arg(n);
}

QString SectionHeaderFile(int k, bool open)
{
    // arg() fills the lowest-numbered marker left, so the letter must go in before the number:
    // section 2, open, gives "HeaderB2.bmp".
    return QStringLiteral("Engine\\Images\\Header%1%2.bmp")
        .arg(open ? QLatin1Char('B') : QLatin1Char('A'))
        .arg(k);
}

QString BackgroundSpriteFile(int n)
{
    return QStringLiteral("Database\\Images\\BGspr%1.bmp").arg(n);
}

QString ActionButtonFile(int k)
{
    return QStringLiteral("Engine\\Images\\ctab%1.bmp").arg(k);
}

QString ActionCaptionFile(int k)
{
    return QStringLiteral("Engine\\Images\\ccap%1.bmp").arg(k);
}

const char *const kPagePictureFiles[kPagePictureCount] = {
    "Engine\\Images\\Window.bmp",   "Database\\Images\\th_yoshi.bmp",
    "Engine\\Images\\Ctrlbar.bmp",  "Engine\\Images\\pause.bmp",
    "Engine\\Images\\rew.bmp",      "Engine\\Images\\ffw.bmp",
    "Engine\\Images\\play.bmp",     "Engine\\Images\\topswipe.bmp",
    "Engine\\Images\\botswipe.bmp", "Engine\\Images\\botswipe.bmp",
    "Engine\\Images\\stop.bmp",     "Engine\\Images\\window2.bmp",
};

bool PagePictureSlidesOut(int entry)
{
    // These are positions in kPagePictureFiles (Window.bmp, th_yoshi.bmp, window2.bmp); reordering
    // that table means changing them too.
    return entry == 0 || entry == 1 || entry == 11;
}

QStringList ScenePictureFiles(int featureCount, bool useGrid)
{
    // The list holds 44 fixed entries, one more with the grid, and three per feature: two features
    // with the grid give 51. A count of 0 or less adds no feature pictures.
    QStringList files{QLatin1String(kBottomBarFile), QLatin1String(kLeftBarFile)};
    if (useGrid) files << QLatin1String(kGridFile);
    files << QLatin1String(kFrameBarFile);
    for (int n = 0; n < featureCount; ++n)
        files << SpritePictureFile(n);
    for (int n = 0; n < featureCount; ++n)
        files << HighlightedSpritePictureFile(n);
    for (bool open : {false, true})
        for (int k = 0; k < 5; ++k)
            files << SectionHeaderFile(k, open);
    for (const char *file : kPagePictureFiles)
        files << QLatin1String(file);
    for (int n = 0; n < 3; ++n)
        files << BackgroundSpriteFile(n);
    for (int k = 1; k <= 8; ++k)
        files << ActionButtonFile(k);
    for (int k = 1; k <= 8; ++k)
        files << ActionCaptionFile(k);
    for (int n = 0; n < featureCount; ++n)
        files << TitleBannerFile(n);
    return files;
}

std::optional<QRgb> KeyColourOf(const QByteArray &value)
{
    if (value == "opaque") return std::nullopt;
    return NamedColour(value).value_or(qRgb(0, 0, 0));
}

bool KeyFallsBackToBlack(const QByteArray &value)
{
    // "opaque" is ruled out first because NamedColour doesn't know it either. "clBlack" gives
    // false: it is black by name, not by fallback.
    return value != "opaque" && !NamedColour(value);
}

PictureKey NormalSpriteKey(const QByteArray &value)
{
    const std::optional<QRgb> colour = KeyColourOf(value);
    if (!colour) return {false, std::nullopt};
    // The switch stays unset, so a colour alone never turns a key on: "clRed" leaves feature 2
    // unkeyed, while feature 5 is keyed red.
    return {std::nullopt, colour};
}

PictureKey SpriteKey(const QByteArray &value)
{
    const std::optional<QRgb> colour = KeyColourOf(value);
    // Both fields come from one test: "clRed" gives on and red, "opaque" gives off and no colour,
    // which leaves the old colour in place but unused.
    return {colour.has_value(), colour};
}

namespace {
DrawKey keyed(DrawKey key, const PictureKey &value)
{
    // Tests whether a value is present, not what it is: a present false must still switch the key
    // off.
    if (value.transparent) key.transparent = *value.transparent;
    if (value.colour) key.colour = *value.colour;
    return key;
}
} // namespace

DrawKey NormalSpritePictureKey(int n, const QByteArray &xpr)
{
    const bool startsKeyed = n > 4 && n != 9;
    return keyed(DrawKey{startsKeyed, qRgb(0, 0, 0)}, NormalSpriteKey(xpr));
}

DrawKey SpritePictureKey(const QByteArray &value)
{
    return keyed(DrawKey{}, SpriteKey(value));
}

std::optional<QRgb> NamedColour(const QByteArray &name)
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
    // The comparison is exact, so "clred" or a name with a trailing space is not found.
    for (const auto &c : colours)
        if (name == c.name) return c.colour;
    return std::nullopt;
}
