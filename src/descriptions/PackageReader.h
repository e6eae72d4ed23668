#pragma once
// The pages of a description package (a zip archive "<category>.mpk"), read
// straight into memory: nothing is ever written to disk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "descriptions/Limits.h"

struct zip;  // libzip's archive

namespace noctiva::descriptions {

// A package opened once for reading any number of its pages. Opening refuses,
// with the reason in `error` (one line, plain English), a package that is not
// a regular file or not a zip archive, one cut short, one that lists more than
// kMaxPackageMembers members, and one whose central directory does not fit in
// the file; the directory is checked before the archive library reads it.
class PackageArchive {
  public:
    static std::optional<PackageArchive> Open(const std::string& package, std::string& error);
    // An archive held in memory; `archive` must outlive the PackageArchive.
    static std::optional<PackageArchive> OpenMemory(std::string_view archive, std::string& error);

    // The bytes of the member `member`, or nothing with the reason in `error`:
    // the member is missing, encrypted, larger than kMaxPageBytes or fails its
    // CRC. A member name must be flat: a name with a folder, "..", or an
    // absolute path is refused.
    std::optional<std::string> Read(const std::string& member, std::string& error) const;

  private:
    struct Closer {
        void operator()(zip* z) const;
    };
    explicit PackageArchive(zip* z) : za_(z) {}
    std::unique_ptr<zip, Closer> za_;
};

// Reads `size` bytes at `offset` of an archive into `out`; false when it cannot.
using ArchiveBytes = std::function<bool(uint64_t offset, size_t size, std::string& out)>;
// Checks the end of central directory of an archive of `fileSize` bytes, and
// its zip64 record where it has one: "" when the archive lists at most
// kMaxPackageMembers members and its directory lies inside the file, else the
// reason. Every record the end of the file holds is checked, since the
// archive library may take any of them. A file shorter than an end record is
// no archive; one without such a record passes (the archive library then says
// why it is no archive).
std::string CheckDirectory(uint64_t fileSize, const ArchiveBytes& read);

// One page: the package opened, the member read. For a single page only; a
// composition opens the package once (PackageArchive).
std::optional<std::string> ExtractFile(const std::string& package, const std::string& member,
                                       std::string& error);
std::optional<std::string> ExtractFromMemory(std::string_view archive, const std::string& member,
                                             std::string& error);

// The warning line for a page that could not be read (escaped, no newline).
std::string PageWarning(const std::string& package, const std::string& member,
                        const std::string& error);
// The warning line for a package that cannot be opened at all (escaped).
std::string PackageWarning(const std::string& package, const std::string& error);

}  // namespace noctiva::descriptions
