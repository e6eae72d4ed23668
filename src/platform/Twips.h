#pragma once
// The window layouts are designed in twips: 1440 per inch, 15 per pixel at 96 dpi.

#include <QRect>
#include <cmath>

namespace noctiva::platform {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, dropping the fraction (toward zero): the window's layout.
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Twips to the nearest pixel, halves away from zero: the day report's layout.
constexpr int TwipsToPixelsRounded(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline int TwipsToPixelsRounded(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Twips to pixels with the fraction kept (400 twips are 26 2/3 pixels), for
// positions that are summed before they are rounded once.
constexpr double TwipsToFractionalPixels(double twips) {
    return twips / kTwipsPerPixel;
}

constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A rectangle in twips, each value truncated to pixels.
constexpr QRect Twips(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace noctiva::platform
