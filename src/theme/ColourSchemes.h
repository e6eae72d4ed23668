#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <vector>

namespace noctiva::theme {

// A stored colour: red + 256 * green + 65536 * blue, or, with the high bit set
// (negative), one of the desktop's system colours, numbered in the low byte.
using ColourValue = std::int32_t;

inline constexpr ColourValue kSystemColourFlag = static_cast<ColourValue>(0x80000000u);
inline constexpr ColourValue kWindowBackground = static_cast<ColourValue>(0x80000005u);
inline constexpr ColourValue kWindowText = static_cast<ColourValue>(0x80000008u);
inline constexpr ColourValue kHighlight = static_cast<ColourValue>(0x8000000Du);
inline constexpr ColourValue kButtonFace = static_cast<ColourValue>(0x8000000Fu);  // -2147483633

// The fixed schemes of the "Цветовая схема" menu, 0 "Системная" to 8 "Металлик".
inline constexpr int kSchemeCount = 9;
// The caption of scheme i; empty outside 0 to 8.
QString SchemeCaption(int i);
// The caption of the custom-colour item after the schemes.
QString CustomSchemeCaption();

// Sets base to the colour of scheme i; an index outside 0 to 8 changes nothing
// and returns false.
bool SetCol(int i, ColourValue& base);

// The colour a value really shows: a system colour through the palette's role
// for it, any other value from its bytes.
QColor ResolveColour(ColourValue value, const QPalette& palette);
// The stored value of an opaque colour.
ColourValue ColourValueOf(const QColor& colour);

// Moves each component of the resolved base colour raz times a quarter of the
// way towards the grey level col (0 darkens, 255 lightens), halves to even.
QColor Lightcolor(const QColor& resolved, int raz, int col);

// The three shades of a base colour: borders, panels and the lighter panels.
struct Shades {
    QColor dark;   // Lightcolor(1, 0)
    QColor light;  // Lightcolor(4, 255)
    QColor pale;   // Lightcolor(1, 255)
};
Shades ShadesOf(const QColor& resolved);

// The header gradient of a base colour: the colours of the rows of an image
// `size` pixels high, top row first. Each step up adds an eighth more of the
// row number to every component (the increments add up), up to 255.
std::vector<QColor> DrawGrad(const QColor& resolved, int size = 30);
// The gradient as a size by size image, to be stretched over the top band of
// the window and the header strips.
QImage GradientImage(const QColor& resolved, int size = 30);

}  // namespace noctiva::theme
