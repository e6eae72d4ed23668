#pragma once
// The window's text colours, each with the background it is painted on: the
// one table that the painting code reads and the contrast test walks. A text
// on a background that the colour scheme fixes gets a colour fixed with that
// background; a text on a background from the desktop's palette takes its
// colour from the palette too. Every text reads at 4.5 to 1 or better.

#include <QColor>
#include <QPalette>

#include <array>
#include <vector>

#include "theme/SchemePainter.h"

namespace noctiva::theme {

// The scheme's backgrounds that texts lie on.
enum class Backdrop {
    Base,   // the window's own surface and the header strips, with their gradient
    Light,  // the pages, panels, the selected tab, the hint line
    Pale,   // the command column, the other tab, the sign legend
};
inline constexpr int kBackdropCount = 3;

// The texts on the scheme's backgrounds.
struct TextColours {
    // Whether the gradient of the top band and the header strips is painted:
    // it is left out where no text colour reads on all of its rows.
    bool gradient = true;
    std::array<QColor, kBackdropCount> text;      // plain text on each backdrop
    std::array<QColor, kBackdropCount> disabled;  // a command that cannot be used now
    std::array<std::vector<QColor>, kBackdropCount> backgrounds;  // what lies under the text

    const QColor& on(Backdrop b) const { return text[static_cast<size_t>(b)]; }
    const QColor& disabledOn(Backdrop b) const { return disabled[static_cast<size_t>(b)]; }
    const std::vector<QColor>& under(Backdrop b) const {
        return backgrounds[static_cast<size_t>(b)];
    }
    // A text with a colour of its own on a backdrop.
    QColor designedOn(const QColor& designed, Backdrop b) const;
};

// The texts of a day cell, on the palette's background, the "today" face and
// the selection.
struct CellColours {
    QColor face;     // a day's face: the palette's base
    QColor text;     // the day number and the signs
    QColor moonDay;  // the lunar days
    QColor today;    // the face of today's cell
    QColor todayText;
    QColor todayMoonDay;
    QColor selected;  // the selected cell's face: the palette's highlight
    QColor selectedText;
    QColor selectedMoonDay;
};

// The description page's paper: the pages fix their own colours (a header
// band, navy headings), so the paper and its text are fixed with them.
struct PaperColours {
    QColor paper{255, 255, 255};
    QColor text{0, 0, 0};
    QColor header{0xE7, 0xE9, 0xF1};
};

// The designed colours of texts that have their own.
inline constexpr QColor kSaturdayColour{0, 0, 0};
inline constexpr QColor kSundayColour{192, 0, 0};
inline constexpr QColor kLegendColour{0, 0, 0};
inline constexpr QColor kTodayFace{255, 128, 128};
inline constexpr QColor kMoonDayColour{0, 0, 128};
inline constexpr QColor kStopColour{255, 0, 0};     // the search's stop mark
inline constexpr QColor kRefusedColour{255, 0, 0};  // a date field's refused value

TextColours TextColoursOf(const SchemeColours& scheme, const QPalette& system, bool gradient);
CellColours CellColoursOf(const QPalette& palette);
PaperColours PaperColoursOf();
// The colour of a date field's refused value, on the palette's base.
QColor RefusedText(const QPalette& palette);

// A text colour with every background it lies on, by name.
struct TextPair {
    const char* role;
    QColor text;
    std::vector<QColor> backgrounds;
};
// Every pair of text and background colours the window paints in a scheme
// on a desktop palette.
std::vector<TextPair> TextPairs(const SchemeColours& scheme, const QPalette& system, bool gradient);

}  // namespace noctiva::theme
