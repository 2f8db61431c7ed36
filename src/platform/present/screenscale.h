#pragma once
// The whole-number scale the windows open at. Chosen before the application
// object exists (Qt reads its scale factor once, at start): the screen is
// asked for through a connection of its own to the X server.
#include <QRect>
#include <QSize>
#include <optional>

// Scales the user may ask for with --scale.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 4;

struct ScreenFacts {
    QRect monitor;           // the main monitor, in device pixels
    QRect available;         // device pixels the windows may take on the main monitor
    qreal desktopScale = 1.; // the desktop's own scale (Xft.dpi / 96)
};

// The main monitor (RandR's primary one, else the first, else the whole
// root window) less what the desktop's panels take (_NET_WORKAREA), and the
// desktop's scale; none without an X server.
std::optional<ScreenFacts> QueryScreen();

// The largest whole factor at which a window of `window` pixels fits within
// 80 % of the available width and height (with `fullScreen`, within the
// whole monitor), never below the desktop's own scale (which may be
// fractional).
qreal DefaultScale(const ScreenFacts &screen, QSize window, bool fullScreen = false);

// Sets Qt's scale factor for the application object to come: `requested`
// (a whole number from kMinScale to kMaxScale, 0 for none) wins; then one
// the user has set (QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS); else the
// default for the screen. The whole scale is the desktop's times Qt's. On
// a platform other than X (chosen through QT_QPA_PLATFORM, or no display)
// the screen is not asked: only `requested` counts, on top of the
// platform's own scale.
void ChooseScale(int requested, QSize window, bool fullScreen = false);

class QScreen;
// Enlarges everything on `screen` by `factor` on top of the scale chosen at
// start (1: back to it), while the program runs.
void SetRunningScale(QScreen *screen, qreal factor);
