#pragma once
// A check of the TZ variable. The C library reads a TZ value that names no
// zone it can load as Universal Time without a word, so the programs warn.

#include <cstddef>
#include <string>
#include <string_view>

namespace noctiva::core {

// The warning for a TZ value (nullptr when unset) that gives Universal Time
// only because nothing in it can be read: one leading ':' dropped, no zone
// file at that absolute path or under the zone folder (tzdir, or the system's
// zone folder when tzdir is nullptr or empty), and no rule that starts like
// "MSK-3" or "<+03>-3". Empty when the value is fine, unset, empty or ":".
// One line, plain English, the value escaped and named.
std::string ZoneWarning(const char* tz, const char* tzdir);

// ZoneWarning for this process's TZ and TZDIR.
std::string SystemZoneWarning();

// The length of the UTF-8 sequence at the start of s (not empty): 1 to 4, 0 when the
// bytes there are not one (an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short or a stray byte).
size_t Utf8Length(std::string_view s);

// The text with control characters (below 0x20, 0x7f, U+0080 to U+009F) and
// bytes that are not UTF-8 written as escapes (\n, \r, \t, \x1b, \xff) and
// backslashes doubled, so that it prints as one harmless line.
std::string EscapeControls(std::string_view text);

}  // namespace noctiva::core
