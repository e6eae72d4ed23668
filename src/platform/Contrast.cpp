/*
 * Computes contrast ratios from relative luminance and picks text colours that reach
 * kReadableContrast on one background or several. Luminance linearises each sRGB channel, and
 * LeastContrast keeps the worst ratio over the backgrounds. ReadableText blends a designed colour
 * towards black or white in 64 steps until it reads, while PlainText goes straight to black or
 * white. SetReadableText applies both to a palette's text roles.
 */
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace noctiva::platform {

namespace {

double Linear(int component) {
    const double c = component / 255.0;
    // Converts sRGB to linear light: small values scale linearly, the rest follow the 2.4 power
    // curve. Channel 255 gives 1.0 and 0 gives 0.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

QColor Mixed(const QColor& from, const QColor& to, double t) {
    // For example, t = 0.5 from a red of 200 towards 0 gives 100.
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// Black or white, whichever reads better on every background.
QColor BetterExtreme(std::span<const QColor> backgrounds) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Ties go to black.
    return LeastContrast(black, backgrounds) >= LeastContrast(white, backgrounds) ? black : white;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 term keeps black from dividing by zero. Black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double LeastContrast(const QColor& text, std::span<const QColor> backgrounds) {
    // Starts at 21, the highest ratio possible, so an empty span of backgrounds gives 21.
    double least = 21.0;
    for (const QColor& b : backgrounds) {
        least = std::min(least, ContrastRatio(text, b));
    }
    return least;
}

QColor ReadableText(const QColor& designed, std::span<const QColor> backgrounds) {
    const QColor opaque = designed.toRgb();
    if (LeastContrast(opaque, backgrounds) >= kReadableContrast) {
        return opaque;
    }
    const QColor extreme = BetterExtreme(backgrounds);
    // The contrast grows towards the extreme once it is past the background's
    // lightness: the first step that reads is the least change.
    constexpr int kSteps = 64;
    // Step 64 would be the extreme itself, which is returned after the loop when no blend reads.
    for (int i = 1; i < kSteps; ++i) {
        const QColor c = Mixed(opaque, extreme, static_cast<double>(i) / kSteps);
        if (LeastContrast(c, backgrounds) >= kReadableContrast) {
            return c;
        }
    }
    return extreme;
}

QColor ReadableText(const QColor& designed, const QColor& background) {
    return ReadableText(designed, std::span<const QColor>(&background, 1));
}

QColor PlainText(const QColor& paletteText, std::span<const QColor> backgrounds) {
    const QColor opaque = paletteText.toRgb();
    if (LeastContrast(opaque, backgrounds) >= kReadableContrast) {
        return opaque;
    }
    return BetterExtreme(backgrounds);
}

QColor PlainText(const QColor& paletteText, const QColor& background) {
    return PlainText(paletteText, std::span<const QColor>(&background, 1));
}

void SetReadableText(QPalette& palette, const QColor& background) {
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, role, PlainText(palette.color(group, role), background));
        }
        // Disabled text keeps its hue through ReadableText, while active and inactive text falls
        // to black or white.
        palette.setColor(QPalette::Disabled, role,
                         ReadableText(palette.color(QPalette::Disabled, role), background));
    }
}

}  // namespace noctiva::platform
