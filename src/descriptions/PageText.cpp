/*
 * Builds the composed description page and the about page, plus the small text helpers the window
 * and the command-line tool share. ComposePage writes the header with the date and the category as
 * numeric references, then handles each of the five package pages in order: it rewrites the font
 * sizes, strips outside references and offers the result to one PageMeter. The header goes to that
 * meter first, so every page is measured against the whole page composed so far. Other helpers
 * decode UTF-8, trim a midnight time, patch the version into the about text, convert a page to
 * UTF-8 and step through the category list.
 */
#include "descriptions/PageText.h"

#include <algorithm>

#include "core/DateText.h"
#include "core/Zodiac.h"
#include "descriptions/Limits.h"
#include "descriptions/PageGuard.h"
#include "platform/codepage/Cp1251.h"

namespace noctiva::descriptions {

const std::string_view kHeaderTemplate =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
    "<title>Noctiva</title>\r\n"
    "</head>\r\n"
    "\r\n"
    "<body style=\"font-family: Tahoma; font-size: 8pt\">\r\n"
    "\r\n"
    "<table border=\"0\" width=\"100%\" id=\"table1\" height=\"32\" cellspacing=\"0\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td height=\"32\" bgcolor=\"#E7E9F1\">\r\n"
    "\t\t<p align=\"center\"><b><font size=\"4\">";

const std::string_view kSeparatorTemplate =
    "</font></b></td>\r\n"
    "\t</tr>\r\n"
    "\t</table>\r\n"
    "\r\n"
    "<hr>\r\n"
    "\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>\r\n"
    "\r\n"
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
    "<title>Noctiva</title>\r\n"
    "</head>\r\n"
    "\r\n"
    "</html>";

const std::array<std::string_view, kFontSizeItems> kFontSizeCaptions = {
    "Мелкий", "По умолчанию", "Средний", "Крупный", "Очень крупный"};

FontSizeChoice FontSizeOf(int item) {
    // Point size and HTML size per menu item: item 3 gives 12pt and size="4", and item 4 also uses
    // size="4". An index such as -1 or 5 falls back to item 1, which gives {8, 2}.
    static constexpr FontSizeChoice kTable[kFontSizeItems] = {
        {7, 1}, {8, 2}, {10, 3}, {12, 4}, {14, 4}};
    if (item < 0 || item >= kFontSizeItems) {
        item = kDefaultFontSizeItem;
    }
    return kTable[item];
}

namespace {

// Replaces every `pattern` by `replacement`, searching on after the text
// just written (a replacement that holds the pattern is not rewritten again).
// Built into a new string, so that a page full of matches costs its length,
// not its length times the number of matches.
void ReplaceEach(std::string& text, std::string_view pattern, const std::string& replacement) {
    // With no match the text is left as it is and nothing is allocated.
    size_t at = text.find(pattern);
    if (at == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (; at != std::string::npos; at = text.find(pattern, from)) {
        out.append(text, from, at - from);
        out += replacement;
        // The next search starts in the source text after the match, never in `out`, so the
        // replacement is never searched.
        from = at + pattern.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string FntSize(std::string InString, int fsize, int fsize2) {
    // Built by appending: GCC 12 warns (-Wrestrict, wrongly) about a chain of
    // operator+ on a literal and a temporary in optimised builds.
    std::string points(" ");
    points += std::to_string(fsize);
    points += "pt";
    std::string size(" size=\"");
    size += std::to_string(fsize2);
    size += '"';
    // "8pt" is replaced before "8.0pt", which does not contain it. With fsize 10, "font-size: 8pt"
    // becomes "font-size:  10pt", because the replacement adds its own leading space.
    ReplaceEach(InString, "8pt", points);
    ReplaceEach(InString, "8.0pt", points);
    ReplaceEach(InString, " size=\"2\"", size);
    return InString;
}

std::string RusToUni(std::u32string_view RusStr) {
    std::string out;
    // A Cyrillic letter takes seven bytes, as in "&#1047;", so seven per character is reserved.
    out.reserve(RusStr.size() * 7);
    for (const char32_t c : RusStr) {
        if (c == U' ') {
            out += ' ';
        } else {
            out += "&#";
            out += std::to_string(static_cast<uint32_t>(c));
            out += ';';
        }
    }
    return out;
}

std::u32string CodePointsOfUtf8(std::string_view utf8) {
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        size_t len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // "\xD0\x97" gives len 2 and cp 0x10, then (0x10 << 6) | 0x17 = 0x417, which is 1047
        // ("З").
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        }
        // A sequence cut off by the end of the text fails here.
        bool ok = len > 0 && i + len <= utf8.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // This rejects overlong forms, values past U+10FFFF and surrogates. "\xC0\x80" decodes to
        // 0, below min 0x80, so it gives U+FFFD and then advances one byte. The lone 0x80 that
        // follows has len 0 and gives a second U+FFFD.
        ok = ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out += ok ? cp : U'\uFFFD';
        i += ok ? len : 1;
    }
    return out;
}

std::string HeaderDateText(core::DateSerial local) {
    std::string text = core::FormatDateTime(local);
    constexpr std::string_view kMidnight = " 00:00:00";
    // The length check keeps a text that is nothing but " 00:00:00" from being emptied.
    if (text.size() > kMidnight.size() && text.ends_with(kMidnight)) {
        text.resize(text.size() - kMidnight.size());
    }
    return text;
}

std::string ComposePage(const std::string& dateText, std::u32string_view category,
                        const std::array<std::string, 5>& pages,
                        const std::array<std::string, 5>& pageNames, FontSizeChoice size,
                        std::array<std::string, 5>& leftOut) {
    std::string out;
    out += kHeaderTemplate;
    out += dateText;
    out += " - ";
    out += RusToUni(category);
    out += kSeparatorTemplate;
    out += "\r\n";
    PageMeter meter;
    // The header is the program's own; the meter counts it, and it fits.
    [[maybe_unused]] const auto header = meter.Add(out);
    for (size_t i = 0; i < pages.size(); ++i) {
        leftOut[i].clear();
        // A page larger than the whole composed page may be is refused as the
        // package gives it, before any work on it.
        const bool huge = pages[i].size() > kPageLimits.bytes;
        std::string page;
        if (!huge) {
            page = WithoutReferences(FntSize(pages[i], size.FontPt, size.HtmlFontSize));
        }
        // On refusal the meter keeps its earlier state, so a later, smaller page is measured only
        // against the header and the pages shown so far. The left-out line itself is not given to
        // the meter.
        if (auto over = meter.Add(huge ? std::string_view(pages[i]) : std::string_view(page))) {
            leftOut[i] = std::move(*over);
            out += LeftOutLine(pageNames[i]);
        } else {
            out += page;
        }
        out += "\r\n";
    }
    return out;
}

std::string AboutPageText(std::string text, std::string_view version) {
    std::string page = WithoutReferences(PatchVersion(std::move(text), version));
    PageMeter meter;
    // A non-empty answer from Add means the page is past a limit.
    return meter.Add(page) ? LeftOutLine("aboutpage.html") : page;
}

std::string VersionText(int major, int minor, int revision) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + core::ZeroPad(revision, 2);
}

std::string PatchVersion(std::string text, std::string_view version) {
    constexpr std::string_view kPlaceholder = "X.X.XX";
    const size_t at = text.find(kPlaceholder);
    if (at != std::string::npos) {
        // n bounds the overwrite, so the length is unchanged. "1.4.54" fills all six characters,
        // while "1.4.5" turns "X.X.XX" into "1.4.5X".
        const size_t n = std::min({version.size(), kPlaceholder.size(), text.size() - at});
        text.replace(at, n, version.substr(0, n));
    }
    return text;
}

std::string PageAsUtf8(std::string_view bytes) {
    std::string text = platform::Cp1251ToUtf8(bytes);
    // This runs after the conversion, so it matches the header's meta and any page's own.
    ReplaceEach(text, "text/html; charset=windows-1251", "text/html; charset=utf-8");
    return text;
}

int NextCategory(int a, int count) {
    if (count <= 0) {
        return -1;
    }
    const int b = a + 1;
    // Next(4, 5) gives 0, and Next(-1, 5) gives 0.
    return b >= count ? 0 : b;
}

int PreviousCategory(int a, int count) {
    if (count <= 0) {
        return -1;
    }
    // Previous(0, 5), Previous(-1, 5) and Previous(7, 5) all give 4.
    return a > 0 && a < count ? a - 1 : count - 1;
}

}  // namespace noctiva::descriptions
