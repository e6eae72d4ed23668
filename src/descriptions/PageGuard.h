#pragma once
// What a package page may bring into the HTML view. Standard library only, so
// that the window and the command-line tool compose the same guarded page.
//
// Both functions read the HTML the way the view's parser does (Qt's rich text
// parser, not a browser's): every "<" opens a tag, spaces may follow it, a
// name or value may be quoted, and text entities are decoded inside names and
// values. A page is single-byte text (windows-1251), so ASCII is read as such
// and the byte 0xA0 is the no-break space the parser counts as a space.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/Limits.h"

namespace noctiva::descriptions {

// The page with every reference to something outside it taken out, so that the
// view has nothing to load: the elements that load or embed (img, link,
// object, embed, iframe, frame, applet, base) are removed with their
// attributes (text between them stays); every attribute that names a resource
// (src, href, background, data and the like) is removed, except an href to an
// anchor of the page ("#name"); a style attribute, or a style element with its
// rules, that could name one (url(...), @import, a CSS escape or an entity
// the parser would decode) is removed. A tag whose name, or an attribute whose
// name, is quoted or holds an entity is removed whole. The page also ends
// outside any tag, comment or style element: one left open at its end is
// removed, so that nothing can join it with the text that follows in the
// composed page. A page with none of these comes back byte for byte.
std::string WithoutReferences(std::string_view page);

namespace detail {
// What the meter knows of the page so far.
struct MeterState {
    struct Open {
        std::string name;
        size_t table;  // index into tables for a table element, else npos
    };
    struct Table {
        uint64_t rows = 0;
        uint64_t rowCols = 0;    // columns of the current row
        uint64_t maxCols = 0;    // the widest row
        uint64_t spanCols = 0;   // columns of cells that span rows (they push later rows right)
        uint64_t rowExtent = 0;  // the last row a cell reaches
    };
    size_t bytes = 0;
    size_t elements = 0;
    size_t word = 0;  // the run of bytes without a break so far
    uint64_t cells = 0;
    std::vector<Open> chain;  // the open elements, outermost first
    std::vector<Table> tables;
};
}  // namespace detail

// Measures a composed page piece by piece, as the view's parser would build
// it: bytes, start tags, elements nested one inside another, tables inside
// tables, table cells (rows times columns, spans included) and the longest
// word (text without a space, tab or line end; inline tags such as <b> carry
// a word on, others end it). Where the model and the parser could differ,
// the model errs towards the larger figure. The pieces are expected to end
// outside any tag, as WithoutReferences leaves them.
class PageMeter {
  public:
    explicit PageMeter(const PageLimits& limits = kPageLimits) : limits_(limits) {}

    // Adds `html` as the continuation of what was added before. Nothing when
    // the whole stays within the limits; otherwise the meter stays as it was
    // and the answer says which limit the piece would pass (plain English).
    // A piece past a limit is read no further than that limit.
    std::optional<std::string> Add(std::string_view html);

  private:
    PageLimits limits_;
    detail::MeterState state_;
};

// The line shown in place of a page the limits leave out, as HTML in ASCII
// (the Russian text as numeric character references): "Страница md_15.htm не
// показана: ...".
std::string LeftOutLine(std::string_view pageName);

}  // namespace noctiva::descriptions
