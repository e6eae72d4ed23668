#pragma once
// What a description package, and the page composed from it, may hold. A
// package comes from outside the program (a user drops a downloaded one into
// ~/.local/share/noctiva), so each of these bounds what a hostile package can
// cost: past them the package is refused or its page left out, and the window
// stays responsive whatever the package holds. Real packages stay far inside:
// pages of about 1 KB, elements nested less than 20 deep, a few small tables
// at most. docs/performance.md has the costs behind the figures.

#include <cstddef>
#include <cstdint>

namespace noctiva::descriptions {

// The archive: no page unpacks to more than this (whatever size its header
// gives), and no package lists more members.
inline constexpr size_t kMaxPageBytes = 4u * 1024u * 1024u;
inline constexpr uint64_t kMaxPackageMembers = 10'000;

// The composed page, header and five pages together, as the HTML view gets
// it. The view's parser and layout grow faster than linearly with each of
// these (nested elements, tables in tables, table cells, long unbroken
// words), so each is bounded on its own.
struct PageLimits {
    size_t bytes = 128u * 1024u;  // the whole composed text
    size_t elements = 2'000;      // start tags, the view's implied tables and rows too
    size_t depth = 32;            // elements open one inside another
    size_t tableDepth = 3;        // tables inside tables, the outermost counting 1
    uint64_t tableCells = 1'000;  // rows times columns, summed over the tables
    size_t wordBytes = 2'000;     // text bytes of one word: no space, line break or block tag
};
inline constexpr PageLimits kPageLimits{};

}  // namespace noctiva::descriptions
