#pragma once
// The pictures the main view and the tab strip load at start-up, and how the
// control file keys them.
#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr char kBottomBarFile[] = "Engine\\Images\\botbar.bmp";
inline constexpr char kLeftBarFile[] = "Engine\\Images\\leftbar.bmp";
inline constexpr char kGridFile[] = "Engine\\Images\\grid.bmp";
inline constexpr char kFrameBarFile[] = "Engine\\Images\\framebar.bmp";

// Feature n's sprite picture, normal ("ImageA") and highlighted ("ImageB").
QString SpritePictureFile(int n);
QString HighlightedSpritePictureFile(int n);
// Feature n's title banner over the open page.
QString TitleBannerFile(int n);
// Section k's header (k = 0..4), closed ("HeaderA") or open ("HeaderB").
QString SectionHeaderFile(int k, bool open);
// Background sprite n (0..2).
QString BackgroundSpriteFile(int n);
// Action button k and its caption (k = 1..8).
QString ActionButtonFile(int k);
QString ActionCaptionFile(int k);

// The page's twelve pictures, in their list's order: the page window with
// video controls, the title banner's stand-in, the control bar, pause, rew,
// ffw, play, the two list markers (the lower one twice: the second entry is
// replaced by the feature picture when a page opens), stop and the page
// window without video controls.
inline constexpr int kPagePictureCount = 12;
extern const char *const kPagePictureFiles[kPagePictureCount];
// True for the page pictures whose width decides whether the page can slide
// wholly out of the view: the two page windows and the title banner's
// stand-in.
bool PagePictureSlidesOut(int entry);

// Every picture the start-up loads, in its order (a name loaded twice comes
// twice); the grid only when it is switched on.
QStringList ScenePictureFiles(int featureCount, bool useGrid);

// The key colour a "*xpr" or "*bgxpr" value names: one of the eighteen colour
// names, black for any other text, none for "opaque" (no key at all).
std::optional<QRgb> KeyColourOf(const QByteArray &value);
// True for a value that is neither "opaque" nor one of the colour names: it
// keys black.
bool KeyFallsBackToBlack(const QByteArray &value);

// What a "*xpr" or "*bgxpr" value does to a picture's key: whether the key
// colour is drawn see-through, and the key colour; none where the picture
// keeps what it had.
struct PictureKey {
    std::optional<bool> transparent;
    std::optional<QRgb> colour;
};
// Feature n's normal sprite picture ("*xpr" n): "opaque" switches the key
// off, any other value only sets the key colour.
PictureKey NormalSpriteKey(const QByteArray &value);
// Feature n's highlighted sprite picture ("*xpr" n) and background sprite n
// ("*bgxpr" n): "opaque" switches the key off, any other value switches it
// on, in its colour.
PictureKey SpriteKey(const QByteArray &value);
// A picture's key as it is drawn: whether pixels of the key colour are left
// out, and that colour.
struct DrawKey {
    bool transparent = true;
    QRgb colour = qRgb(0, 0, 0);
};
// How start-up keys the pictures of the views. Feature n's normal sprite
// picture starts keyed black, except those of features 0-4 and 9, which
// start without a key; "*xpr" n then acts as NormalSpriteKey says.
DrawKey NormalSpritePictureKey(int n, const QByteArray &xpr);
// A highlighted sprite picture ("*xpr" n) and a background sprite ("*bgxpr"
// n) start keyed black; the value then acts as SpriteKey says.
DrawKey SpritePictureKey(const QByteArray &value);
// The section headers and the page's pictures are keyed white.
inline constexpr DrawKey kSectionHeaderKey{true, qRgb(255, 255, 255)};
inline constexpr DrawKey kPagePictureKey{true, qRgb(255, 255, 255)};

// The colour of one of the eighteen colour names; none for any other text.
std::optional<QRgb> NamedColour(const QByteArray &name);
