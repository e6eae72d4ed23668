#pragma once
// Readable text: the contrast between a text colour and its background, and
// the colour a text takes where the colour it was given would not read.

#include <QColor>
#include <QPalette>

#include <initializer_list>
#include <span>

namespace noctiva::platform {

// The least contrast at which the window's texts read, as 4.5 to 1.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two opaque colours, 1 (the same lightness) to 21
// (black on white), from their relative luminances.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast of a text colour against each of the backgrounds it
// lies on (the rows of a gradient, say).
double LeastContrast(const QColor& text, std::span<const QColor> backgrounds);

// The colour of a text that has a colour of its own (the red of a Sunday,
// the grey of a disabled command): the colour itself where it reads on every
// background; otherwise the colour moved towards black or white, whichever
// reads better there, just far enough to read, so that it keeps its hue.
QColor ReadableText(const QColor& designed, std::span<const QColor> backgrounds);
QColor ReadableText(const QColor& designed, const QColor& background);

// The colour of plain text: the palette's text colour where it reads on the
// background; otherwise black or white, whichever reads better.
QColor PlainText(const QColor& paletteText, std::span<const QColor> backgrounds);
QColor PlainText(const QColor& paletteText, const QColor& background);

// The text colours of a palette set to read on `background`: WindowText,
// Text and ButtonText from the palette's own text colours, the disabled ones
// kept grey but readable.
void SetReadableText(QPalette& palette, const QColor& background);

}  // namespace noctiva::platform
