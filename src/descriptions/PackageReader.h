#pragma once
// One page of a description package (a zip archive "<category>.mpk"), read
// straight into memory: nothing is ever written to disk.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace noctiva::descriptions {

// No page is larger than this; a member that unpacks to more is refused,
// whatever size its header gives.
inline constexpr size_t kMaxPageBytes = 4u * 1024u * 1024u;

// The bytes of the member `member` of the package file `package`, or nothing
// with the reason in `error` (one line, plain English): the file is not a
// regular file or not a zip archive, the archive is cut short, the member is
// missing, encrypted, larger than kMaxPageBytes or fails its CRC. A member
// name must be flat: a name with a folder, "..", or an absolute path is
// refused before the archive is opened.
std::optional<std::string> ExtractFile(const std::string& package, const std::string& member,
                                       std::string& error);
// The same for an archive held in memory.
std::optional<std::string> ExtractFromMemory(std::string_view archive, const std::string& member,
                                             std::string& error);

// The warning line for a page that could not be read (escaped, no newline).
std::string PageWarning(const std::string& package, const std::string& member,
                        const std::string& error);

}  // namespace noctiva::descriptions
