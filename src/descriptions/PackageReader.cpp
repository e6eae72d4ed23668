/*
 * Opens description packages, which are zip archives, from a file or from memory, and reads single
 * pages out of them within the bounds of Limits.h. Before libzip sees an archive, CheckDirectory
 * scans the tail for end-of-central-directory records and refuses any that lists too many members
 * or a directory reaching past the file's end. Only then is a libzip source made and opened, and
 * the member count is checked again on what libzip parsed. Read refuses names that are not flat
 * and checks the stated size. It then counts the unpacked bytes as they arrive, stopping at
 * kMaxPageBytes. ExtractFile and ExtractFromMemory open and read in one call. The warning builders
 * escape control characters, so names taken from a package print as one line.
 */
#include "descriptions/PackageReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "core/ZoneCheck.h"

namespace noctiva::descriptions {

namespace {

// With MemberFile, a member opened in Read is closed on every return path, error or not.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using MemberFile = std::unique_ptr<zip_file_t, FileCloser>;

// An embedded NUL is refused because the name reaches zip_name_locate as a C string, which would
// end there.
bool FlatName(const std::string& member) {
    return !member.empty() && member.find('/') == std::string::npos &&
           member.find('\\') == std::string::npos && member.find('\0') == std::string::npos &&
           member != "." && member != "..";
}

// Little-endian: the byte at `at` is least significant. For example, 0x16 0x00 with width 2 gives
// 22. The caller keeps at + width within bytes.
uint64_t Little(std::string_view bytes, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = width; i > 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
    }
    return v;
}

// The end of central directory record: its signature and fixed size, then the
// zip64 locator that may stand right before it and the zip64 record it points to.
constexpr std::string_view kEndSignature = "PK\x05\x06";
// The comment length field has 16 bits, so an end record always lies within the last 22 + 65535
// bytes.
constexpr size_t kEndSize = 22;
constexpr size_t kMaxComment = 0xFFFF;
constexpr std::string_view kLocatorSignature = "PK\x06\x07";
constexpr size_t kLocatorSize = 20;
constexpr std::string_view kEnd64Signature = "PK\x06\x06";
constexpr size_t kEnd64Size = 56;

// What one end record (and its zip64 record) says, checked.
std::string CheckRecord(std::string_view end, uint64_t endAt, uint64_t fileSize,
                        const ArchiveBytes& read) {
    // The larger of the two entry counts (this disk's and the total) is bounded, whichever one
    // libzip uses.
    uint64_t entries = std::max(Little(end, 8, 2), Little(end, 10, 2));
    uint64_t size = Little(end, 12, 4);
    uint64_t offset = Little(end, 16, 4);
    std::string locator;
    std::string end64;
    // The zip64 locator, when present, ends exactly where the end record starts.
    if (endAt >= kLocatorSize && read(endAt - kLocatorSize, kLocatorSize, locator) &&
        locator.starts_with(kLocatorSignature)) {
        // Bytes 8 to 15 of the locator give the zip64 record's offset in the file.
        const uint64_t at = Little(locator, 8, 8);
        // at <= fileSize is tested first, so fileSize - at cannot wrap.
        if (at <= fileSize && fileSize - at >= kEnd64Size && read(at, kEnd64Size, end64) &&
            end64.starts_with(kEnd64Signature)) {
            // The zip64 values stand in for the fields the end record marks as too
            // small; both are checked, whichever the archive library believes.
            const auto pick = [](uint64_t v32, uint64_t marker, uint64_t v64) {
                // A marker value means "see zip64" and takes v64; otherwise the larger is kept.
                // For example, entries 3 with a zip64 total of 20000 give 20000, which is refused
                // below.
                return v32 == marker ? v64 : std::max(v32, v64);
            };
            entries = pick(entries, 0xFFFF, std::max(Little(end64, 24, 8), Little(end64, 32, 8)));
            size = pick(size, 0xFFFFFFFF, Little(end64, 40, 8));
            offset = pick(offset, 0xFFFFFFFF, Little(end64, 48, 8));
        }
    }
    if (entries > kMaxPackageMembers) {
        return "the package lists " + std::to_string(entries) + " members, more than " +
               std::to_string(kMaxPackageMembers);
    }
    // size is bounded first, so fileSize - size cannot wrap. For example, fileSize 1000, size 300
    // and offset 800 give 800 > 700, which is refused.
    if (size > fileSize || offset > fileSize - size) {
        return "the central directory of the package is larger than the file";
    }
    return {};
}

std::string OpenError(zip_error_t* ze) {
    switch (zip_error_code_zip(ze)) {
        case ZIP_ER_NOZIP:
            return "not a zip archive";
        case ZIP_ER_INCONS:
            return "the zip archive is inconsistent";
        default:
            return std::string("not a readable zip archive: ") + zip_error_strerror(ze);
    }
}

}  // namespace

std::string CheckDirectory(uint64_t fileSize, const ArchiveBytes& read) {
    if (fileSize < kEndSize) {
        // Shorter than the smallest archive (the archive library would take
        // an empty file for an empty archive).
        return "not a zip archive";
    }
    // A file of 100 bytes is read whole from offset 0; a file of 1 MB gives its last 65557 bytes.
    const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + kMaxComment);
    const uint64_t tailAt = fileSize - tailSize;
    std::string tail;
    if (!read(tailAt, static_cast<size_t>(tailSize), tail)) {
        return "cannot read the package";
    }
    // Counts down from the last offset where a whole 22-byte record fits to 0, with p unsigned.
    // Every signature found is checked, not only the last, and the first refusal is returned.
    for (size_t p = tail.size() - kEndSize + 1; p-- > 0;) {
        if (std::string_view(tail).substr(p, kEndSignature.size()) != kEndSignature) {
            continue;
        }
        std::string reason =
            CheckRecord(std::string_view(tail).substr(p, kEndSize), tailAt + p, fileSize, read);
        if (!reason.empty()) {
            return reason;
        }
    }
    // Empty also when no signature was found at all: libzip's open then decides.
    return {};
}

void PackageArchive::Closer::operator()(zip* z) const {
    // zip_discard closes without writing anything back.
    zip_discard(z);
}

namespace {

// Opens the archive on src after its directory passed; the archive owns src
// from then on, and src is freed here when the archive cannot be opened.
zip_t* OpenSource(zip_source_t* src, std::string& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (za == nullptr) {
        error = OpenError(&ze);
        zip_source_free(src);
    } else if (zip_get_num_entries(za, 0) > static_cast<zip_int64_t>(kMaxPackageMembers)) {
        error = "the package lists more than " + std::to_string(kMaxPackageMembers) + " members";
        zip_discard(za);
        za = nullptr;
    }
    zip_error_fini(&ze);
    return za;
}

}  // namespace

std::optional<PackageArchive> PackageArchive::Open(const std::string& package, std::string& error) {
    // Non-blocking, so that a FIFO named like a package cannot hold the
    // window; only a regular file is read.
    const int fd = ::open(package.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the package";
        return std::nullopt;
    }
    struct stat sb {};
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names later.
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        error = "the package is not a regular file";
        return std::nullopt;
    }
    // pread leaves the file position alone, so the FILE made from fd later starts at 0. Short
    // reads continue; end of file before size, or an error, fails.
    const auto readAt = [fd](uint64_t offset, size_t size, std::string& out) {
        out.assign(size, '\0');
        size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
            if (n <= 0) {
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    };
    if (std::string reason = CheckDirectory(static_cast<uint64_t>(sb.st_size), readAt);
        !reason.empty()) {
        ::close(fd);
        error = std::move(reason);
        return std::nullopt;
    }
    // On success fp owns fd, and closing fp closes both.
    FILE* fp = ::fdopen(fd, "rb");
    if (fp == nullptr) {
        ::close(fd);
        error = "cannot open the package";
        return std::nullopt;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    // Start 0 and length -1 take the whole file. The created source owns fp from then on.
    zip_source_t* src = zip_source_filep_create(fp, 0, -1, &ze);
    zip_error_fini(&ze);
    if (src == nullptr) {
        // The source was not made, so fp is still owned here; fclose also closes fd.
        std::fclose(fp);
        error = "cannot open the package";
        return std::nullopt;
    }
    zip_t* za = OpenSource(src, error);
    if (za == nullptr) {
        return std::nullopt;
    }
    return PackageArchive(za);
}

std::optional<PackageArchive> PackageArchive::OpenMemory(std::string_view archive,
                                                         std::string& error) {
    const auto readAt = [archive](uint64_t offset, size_t size, std::string& out) {
        // offset is bounded before the subtraction, so archive.size() - offset cannot wrap.
        if (offset > archive.size() || archive.size() - offset < size) {
            return false;
        }
        out.assign(archive.substr(static_cast<size_t>(offset), size));
        return true;
    };
    if (std::string reason = CheckDirectory(archive.size(), readAt); !reason.empty()) {
        error = std::move(reason);
        return std::nullopt;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    // freep 0: the source reads the caller's bytes in place and never frees them, so they must
    // outlive the returned archive.
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &ze);
    zip_error_fini(&ze);
    if (src == nullptr) {
        error = "out of memory";
        return std::nullopt;
    }
    zip_t* za = OpenSource(src, error);
    if (za == nullptr) {
        return std::nullopt;
    }
    return PackageArchive(za);
}

std::optional<std::string> PackageArchive::Read(const std::string& member,
                                                std::string& error) const {
    if (!FlatName(member)) {
        error = "a page name must not name a folder";
        return std::nullopt;
    }
    zip_t* za = za_.get();
    // ZIP_FL_ENC_RAW compares the stored name's bytes as they are, without conversion.
    const zip_int64_t index = zip_name_locate(za, member.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        error = "no such page in the package";
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        error = std::string("unreadable entry: ") + zip_strerror(za);
        return std::nullopt;
    }
    // The stated size is checked only when libzip marks it valid; it can still lie, hence the
    // count below.
    if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > kMaxPageBytes) {
        error = "the page is larger than 4 MiB";
        return std::nullopt;
    }
    const MemberFile file(zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        error = std::string("cannot unpack the page: ") + zip_strerror(za);
        return std::nullopt;
    }
    // The header's size is not trusted: the bytes are counted as they come.
    std::string bytes;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            error = std::string("cannot unpack the page: ") +
                    zip_error_strerror(zip_file_get_error(file.get()));
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // Checked before appending, so bytes never grows past the limit: 10 bytes short of 4 MiB
        // plus a 64 KiB chunk is refused.
        if (bytes.size() + static_cast<size_t>(n) > kMaxPageBytes) {
            error = "the page is larger than 4 MiB";
            return std::nullopt;
        }
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
    return bytes;
}

std::optional<std::string> ExtractFile(const std::string& package, const std::string& member,
                                       std::string& error) {
    // Checked before the package is opened, so a bad name costs no file access.
    if (!FlatName(member)) {
        error = "a page name must not name a folder";
        return std::nullopt;
    }
    const auto archive = PackageArchive::Open(package, error);
    // error is set by whichever step failed; the archive is closed on return by its Closer.
    return archive ? archive->Read(member, error) : std::nullopt;
}

std::optional<std::string> ExtractFromMemory(std::string_view archive, const std::string& member,
                                             std::string& error) {
    if (!FlatName(member)) {
        error = "a page name must not name a folder";
        return std::nullopt;
    }
    const auto opened = PackageArchive::OpenMemory(archive, error);
    return opened ? opened->Read(member, error) : std::nullopt;
}

std::string PageWarning(const std::string& package, const std::string& member,
                        const std::string& error) {
    // The package path, the member name and the library's message all come from outside, so the
    // whole line is escaped.
    return core::EscapeControls("cannot read the page " + member + " of the package " + package +
                                ": " + error);
}

std::string PackageWarning(const std::string& package, const std::string& error) {
    return core::EscapeControls("cannot read the package " + package + ": " + error);
}

}  // namespace noctiva::descriptions
