#pragma once
// The composed description page and the about page as bytes: the texts of
// the package pages are single-byte windows-1251 with CR LF line ends, and so
// is the page the window shows. Standard library only, so that the
// command-line tool composes the very page the window shows.

#include <array>
#include <string>
#include <string_view>

#include "core/TimeBase.h"

namespace noctiva::descriptions {

// The header that opens every composed page, up to the date text, and the
// separator that closes the header table after the category name. Neither
// goes through FntSize: the header keeps its own sizes.
extern const std::string_view kHeaderTemplate;     // Label75's caption
extern const std::string_view kSeparatorTemplate;  // Label76's caption

// The font-size menu: point size and HTML size of item 0..4.
struct FontSizeChoice {
    int FontPt = 8;        // replaces "8pt" and "8.0pt"
    int HtmlFontSize = 2;  // replaces size="2"
};
inline constexpr int kFontSizeItems = 5;
inline constexpr int kDefaultFontSizeItem = 1;  // "По умолчанию"
// The sizes of a menu item; item 1 for an index outside 0..4.
FontSizeChoice FontSizeOf(int item);
// The menu captions, item 0 "Мелкий" to item 4 "Очень крупный" (UTF-8).
extern const std::array<std::string_view, kFontSizeItems> kFontSizeCaptions;

// Rewrites the font sizes of a package page: every "8pt" and "8.0pt" becomes
// a space, fsize and "pt"; every ` size="2"` becomes ` size="fsize2"`.
// Case-sensitive, three passes in that order; each search goes on after the
// text it just wrote, so no size can be rewritten twice.
std::string FntSize(std::string InString, int fsize, int fsize2);

// A category name for the ASCII header: every character but a space as the
// numeric reference of its Unicode code point ("З" gives "&#1047;", "A" gives
// "&#65;"); a space stays a space.
std::string RusToUni(std::u32string_view RusStr);
// The code points of a UTF-8 text; every byte that is not part of a valid
// sequence gives U+FFFD.
std::u32string CodePointsOfUtf8(std::string_view utf8);

// The date of the header: "15.03.2009", with " 12:30:00" when the time of
// day is not midnight.
std::string HeaderDateText(core::DateSerial local);

// The whole composed page: the header, the date text, " - ", the category,
// the separator, CR LF, then each of the five pages after FntSize followed by
// CR LF (an empty page leaves a bare CR LF). Each page loses its references to
// anything outside it (WithoutReferences); a page that would take the composed
// page past kPageLimits is left out, a Russian line naming it (pageNames[i])
// in its place, and leftOut[i] says why in plain English ("" for a page shown).
// A page that is larger than kPageLimits.bytes as the package gives it is left
// out before any work on it.
std::string ComposePage(const std::string& dateText, std::u32string_view category,
                        const std::array<std::string, 5>& pages,
                        const std::array<std::string, 5>& pageNames, FontSizeChoice size,
                        std::array<std::string, 5>& leftOut);

// "1.4.54": major, minor and the revision as two digits.
std::string VersionText(int major, int minor, int revision);
// The about template with its first "X.X.XX" overwritten by the version text:
// at most six characters, the text's length unchanged; later ones stay.
std::string PatchVersion(std::string text, std::string_view version);
// The about page as the view gets it: the template after PatchVersion, without
// references to anything outside it, or a Russian line in its place when it is
// past kPageLimits.
std::string AboutPageText(std::string text, std::string_view version);

// A composed page as UTF-8 text whose meta tags say so: each declaration of
// windows-1251 (the header's, and a package page's own) becomes utf-8.
std::string PageAsUtf8(std::string_view bytes);

// The category list: the item after a and before a, wrapping; -1 for an
// empty list. From -1 (nothing selected) the next item is the first and the
// previous the last.
int NextCategory(int a, int count);
int PreviousCategory(int a, int count);

}  // namespace noctiva::descriptions
