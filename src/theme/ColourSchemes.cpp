/*
 * Holds the fixed colour schemes and turns a stored ColourValue into colours for drawing. A
 * non-negative value packs red in its low byte, then green, then blue. A negative value names a
 * system colour, whose low byte picks a palette role. From a resolved colour, ShadesOf derives
 * three lighter or darker variants with Lightcolor, and DrawGrad computes one colour per row that
 * brightens towards the top, which GradientImage paints into a square image.
 */
#include "theme/ColourSchemes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace noctiva::theme {

namespace {

struct Scheme {
    const char* caption;
    ColourValue value;
};

constexpr std::array<Scheme, kSchemeCount> kSchemes = {{
    {"Системная", kButtonFace},
    {"Голубая", 14521600},
    {"Зеленая", 32768},
    {"Красная", 192},
    {"Оранжевая", 33023},
    {"Желтая", 8454143},
    {"Темно-серая", 8421504},
    {"Бирюзовая", 10197760},
    {"Металлик", 14737632},
}};

// Nearest integer, halves to the even one, whatever the floating-point mode.
int RoundHalfEven(double x) {
    // std::round would send halves away from zero. Here 2.5 gives 2 and 3.5 gives 4. For -0.5 the
    // floor is -1, and -1 % 2 is -1 rather than 0, so the result is 0, which is still even.
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5) {
        return static_cast<int>(f) + 1;
    }
    if (d < 0.5) {
        return static_cast<int>(f);
    }
    const int n = static_cast<int>(f);
    return n % 2 == 0 ? n : n + 1;
}

// The palette role that stands for a numbered system colour.
QPalette::ColorRole SystemRole(int index) {
    switch (index) {
        case 0x0F:  // button face
            return QPalette::Button;
        case 0x05:  // window background
            return QPalette::Base;
        case 0x07:  // menu text
            return QPalette::WindowText;
        case 0x08:  // window text
            return QPalette::Text;
        case 0x0D:  // highlight
            return QPalette::Highlight;
        case 0x0E:  // highlighted text
            return QPalette::HighlightedText;
        case 0x10:  // button shadow
            return QPalette::Dark;
        case 0x12:  // button text
            return QPalette::ButtonText;
        case 0x14:  // button highlight
            return QPalette::Light;
        case 0x15:  // dark shadow of 3-D elements
            return QPalette::Shadow;
        case 0x16:  // light edge of 3-D elements
            return QPalette::Midlight;
        case 0x17:  // tooltip text
            return QPalette::ToolTipText;
        case 0x18:  // tooltip background
            return QPalette::ToolTipBase;
        // Any index not listed, including every unknown system colour, falls back to the window
        // colour.
        default:
            return QPalette::Window;
    }
}

}  // namespace

QString SchemeCaption(int i) {
    return i >= 0 && i < kSchemeCount ? QString::fromUtf8(kSchemes[static_cast<size_t>(i)].caption)
                                      : QString();
}

QString CustomSchemeCaption() {
    return QStringLiteral("Другая");
}

bool SetCol(int i, ColourValue& base) {
    // An index out of range leaves `base` as it was.
    if (i < 0 || i >= kSchemeCount) {
        return false;
    }
    base = kSchemes[static_cast<size_t>(i)].value;
    return true;
}

QColor ResolveColour(ColourValue value, const QPalette& palette) {
    if (value < 0) {
        const QColor c = palette.color(QPalette::Active, SystemRole(value & 0xFF));
        // The colour is rebuilt from its red, green and blue parts alone, so the palette's alpha
        // is not carried over.
        return QColor(c.red(), c.green(), c.blue());
    }
    // For example, 0x00FF80 gives red 0x80, green 0xFF and blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

ColourValue ColourValueOf(const QColor& colour) {
    // This is the inverse of the non-negative branch of ResolveColour. The result is never
    // negative, so a system colour stored back this way becomes a fixed colour.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QColor Lightcolor(const QColor& resolved, int raz, int col) {
    int red = resolved.red();
    int green = resolved.green();
    int blue = resolved.blue();
    // Each step moves every channel a quarter of the way towards `col`. With `col` 255, a channel
    // of 100 becomes (255+300)/4 = 138.75, which rounds to 139. With `col` 0 it becomes 75.
    for (int step = 0; step < raz; ++step) {
        blue = RoundHalfEven((col + 3.0 * blue) / 4.0);
        green = RoundHalfEven((col + 3.0 * green) / 4.0);
        red = RoundHalfEven((col + 3.0 * red) / 4.0);
    }
    return QColor(red, green, blue);
}

Shades ShadesOf(const QColor& resolved) {
    // The first shade takes one step towards black, the second four steps towards white, and the
    // third one step towards white.
    return {Lightcolor(resolved, 1, 0), Lightcolor(resolved, 4, 255), Lightcolor(resolved, 1, 255)};
}

std::vector<QColor> DrawGrad(const QColor& resolved, int size) {
    // Rows start as the plain colour, so a size of zero or less gives an empty vector.
    std::vector<QColor> rows(static_cast<size_t>(std::max(size, 0)), resolved);
    int red = resolved.red();
    int green = resolved.green();
    int blue = resolved.blue();
    // Step i is drawn on row size - i: step 0 falls just below the image, the
    // bottom row is step 1 and the top row step size.
    for (int i = 0; i <= size; ++i) {
        // The increment grows with each step and adds to the previous step's value, so rounding
        // can swallow the early steps. From blue 100, steps 1 to 3 add less than 0.5 and stay at
        // 100. Step 4 adds exactly 0.5 and rounds to the even 100. Step 5 reaches 101.
        const double add = i / 8.0;
        // The clamp keeps each channel a valid colour component once it reaches white.
        blue = std::min(RoundHalfEven(blue + add), 255);
        green = std::min(RoundHalfEven(green + add), 255);
        red = std::min(RoundHalfEven(red + add), 255);
        const int row = size - i;
        if (row >= 0 && row < size) {
            rows[static_cast<size_t>(row)] = QColor(red, green, blue);
        }
    }
    return rows;
}

QImage GradientImage(const QColor& resolved, int size) {
    // The image is at least 1×1, so a size of 0 yields one pixel in the plain colour with no rows
    // painted over it.
    QImage image(std::max(size, 1), std::max(size, 1), QImage::Format_RGB32);
    image.fill(resolved);
    const std::vector<QColor> rows = DrawGrad(resolved, size);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const QRgb rgb = rows[static_cast<size_t>(y)].rgb();
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, rgb);
        }
    }
    return image;
}

}  // namespace noctiva::theme
