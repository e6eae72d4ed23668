/*
 * Derives the text colour for each backdrop and for the day cells from the scheme and the desktop
 * palette, using the platform contrast helpers. TextColoursOf first decides whether the gradient
 * stays. It then builds the three background lists and picks a plain and a disabled text for each.
 * CellColoursOf does the same for day cells from the palette alone. TextPairs collects every text
 * with its backgrounds through these same functions, so the contrast test checks exactly the
 * colours that are painted.
 */
#include "theme/TextColours.h"

#include "platform/Contrast.h"

namespace noctiva::theme {

using platform::LeastContrast;
using platform::PlainText;
using platform::ReadableText;

namespace {

// The rows under a text on the window's surface: the base colour, and the
// gradient's rows where it is painted.
std::vector<QColor> BaseRows(const QColor& base, bool gradient) {
    // The base comes first so the list is never empty; with the gradient it holds 1 + 30 colours,
    // since DrawGrad defaults to 30 rows.
    std::vector<QColor> rows{base};
    if (gradient) {
        const std::vector<QColor> g = DrawGrad(base);
        rows.insert(rows.end(), g.begin(), g.end());
    }
    return rows;
}

}  // namespace

QColor TextColours::designedOn(const QColor& designed, Backdrop b) const {
    return ReadableText(designed, under(b));
}

TextColours TextColoursOf(const SchemeColours& s, const QPalette& system, bool gradient) {
    TextColours t;
    const QColor windowText = system.color(QPalette::Active, QPalette::WindowText);
    const QColor disabledText = system.color(QPalette::Disabled, QPalette::WindowText);
    // The gradient only lightens the base: it stays where the text that
    // reads on the base reads on its lighter rows too.
    const QColor onBase = PlainText(windowText, s.base);
    // The gradient rows are always tested here, because this test decides whether they are
    // painted. If onBase falls below kReadableContrast on any row, t.gradient becomes false and
    // the Base backdrop holds the base colour alone. A false `gradient` argument short-circuits
    // the check.
    t.gradient =
        gradient && LeastContrast(onBase, BaseRows(s.base, true)) >= platform::kReadableContrast;
    // The order follows Backdrop (Base, Light, Pale), so on(), disabledOn() and under() index the
    // same entry.
    t.backgrounds = {BaseRows(s.base, t.gradient), std::vector<QColor>{s.light},
                     std::vector<QColor>{s.pale}};
    for (size_t b = 0; b < t.backgrounds.size(); ++b) {
        t.text[b] = PlainText(windowText, t.backgrounds[b]);
        // Disabled text starts from the palette's disabled colour and is adjusted against every
        // colour of the backdrop, like a designed colour.
        t.disabled[b] = ReadableText(disabledText, t.backgrounds[b]);
    }
    return t;
}

// The day number and the selection come from the palette, while the today face is the fixed
// kTodayFace.
CellColours CellColoursOf(const QPalette& p) {
    CellColours c;
    c.face = p.color(QPalette::Active, QPalette::Base);
    c.text = PlainText(p.color(QPalette::Active, QPalette::Text), c.face);
    c.moonDay = ReadableText(kMoonDayColour, c.face);
    c.today = kTodayFace;
    c.todayText = PlainText(p.color(QPalette::Active, QPalette::Text), c.today);
    c.todayMoonDay = ReadableText(kMoonDayColour, c.today);
    c.selected = p.color(QPalette::Active, QPalette::Highlight);
    c.selectedText = PlainText(p.color(QPalette::Active, QPalette::HighlightedText), c.selected);
    // The selected lunar day starts from the palette's tooltip base colour rather than from
    // kMoonDayColour.
    c.selectedMoonDay = ReadableText(p.color(QPalette::Active, QPalette::ToolTipBase), c.selected);
    return c;
}

// The paper colours are fixed and do not depend on the palette.
PaperColours PaperColoursOf() {
    return {};
}

std::vector<TextPair> TextPairs(const SchemeColours& s, const QPalette& system, bool gradient) {
    const TextColours t = TextColoursOf(s, system, gradient);
    const CellColours c = CellColoursOf(system);
    const PaperColours paper = PaperColoursOf();
    std::vector<TextPair> pairs;
    // These captions are listed in Backdrop order so that kText[b] names t.text[b].
    static constexpr std::array<const char*, kBackdropCount> kText = {
        "window and header strips", "pages, panels, selected tab, hint line",
        "command column, other tab"};
    static constexpr std::array<const char*, kBackdropCount> kDisabled = {
        "disabled on the window", "disabled on a page", "disabled command"};
    // This loop adds two pairs per backdrop (six in all), and the fourteen fixed pairs below bring
    // the total to twenty.
    for (size_t b = 0; b < kBackdropCount; ++b) {
        pairs.push_back({kText[b], t.text[b], t.backgrounds[b]});
        pairs.push_back({kDisabled[b], t.disabled[b], t.backgrounds[b]});
    }
    const std::vector<TextPair> designed = {
        {"Saturday", t.designedOn(kSaturdayColour, Backdrop::Light), t.under(Backdrop::Light)},
        {"Sunday", t.designedOn(kSundayColour, Backdrop::Light), t.under(Backdrop::Light)},
        {"Moon's rise, transit and set", t.on(Backdrop::Light), t.under(Backdrop::Light)},
        {"sign legend", t.designedOn(kLegendColour, Backdrop::Pale), t.under(Backdrop::Pale)},
        {"search stop", t.designedOn(kStopColour, Backdrop::Pale), t.under(Backdrop::Pale)},
        {"day number", c.text, {c.face}},
        {"lunar day", c.moonDay, {c.face}},
        {"today's number", c.todayText, {c.today}},
        {"today's lunar day", c.todayMoonDay, {c.today}},
        {"selected day", c.selectedText, {c.selected}},
        {"selected lunar day", c.selectedMoonDay, {c.selected}},
        {"refused value", RefusedText(system), {system.color(QPalette::Active, QPalette::Base)}},
        {"description text", paper.text, {paper.paper}},
        {"description header", paper.text, {paper.header}},
    };
    pairs.insert(pairs.end(), designed.begin(), designed.end());
    return pairs;
}

// A refused value is checked against the palette's base, the surface it is shown on.
QColor RefusedText(const QPalette& palette) {
    return ReadableText(kRefusedColour, palette.color(QPalette::Active, QPalette::Base));
}

}  // namespace noctiva::theme
