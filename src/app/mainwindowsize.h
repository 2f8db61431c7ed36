#pragma once
// The main window's client area (and the splash's), in design pixels.
constexpr int kMainWindowWidth = 639;
constexpr int kMainWindowHeight = 482;
