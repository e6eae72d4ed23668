#include "descriptions/PackageReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <memory>

#include "core/ZoneCheck.h"

namespace noctiva::descriptions {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using MemberFile = std::unique_ptr<zip_file_t, FileCloser>;

bool FlatName(const std::string& member) {
    return !member.empty() && member.find('/') == std::string::npos &&
           member.find('\\') == std::string::npos && member.find('\0') == std::string::npos &&
           member != "." && member != "..";
}

// Opens the archive on src; the archive owns src from then on, and src is
// freed here when the archive cannot be opened.
Archive OpenArchive(zip_source_t* src, std::string& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (za == nullptr) {
        error = std::string("not a readable zip archive: ") + zip_error_strerror(&ze);
        zip_source_free(src);
    }
    zip_error_fini(&ze);
    return Archive(za);
}

std::optional<std::string> ReadMember(zip_t* za, const std::string& member, std::string& error) {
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
        if (bytes.size() + static_cast<size_t>(n) > kMaxPageBytes) {
            error = "the page is larger than 4 MiB";
            return std::nullopt;
        }
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
    return bytes;
}

}  // namespace

std::optional<std::string> ExtractFile(const std::string& package, const std::string& member,
                                       std::string& error) {
    if (!FlatName(member)) {
        error = "a page name must not name a folder";
        return std::nullopt;
    }
    // Non-blocking, so that a FIFO named like a package cannot hold the
    // window; only a regular file is read.
    const int fd = ::open(package.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the package";
        return std::nullopt;
    }
    struct stat sb {};
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        error = "the package is not a regular file";
        return std::nullopt;
    }
    FILE* fp = ::fdopen(fd, "rb");
    if (fp == nullptr) {
        ::close(fd);
        error = "cannot open the package";
        return std::nullopt;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_filep_create(fp, 0, -1, &ze);
    zip_error_fini(&ze);
    if (src == nullptr) {
        std::fclose(fp);
        error = "cannot open the package";
        return std::nullopt;
    }
    const Archive za = OpenArchive(src, error);
    if (!za) {
        return std::nullopt;
    }
    return ReadMember(za.get(), member, error);
}

std::optional<std::string> ExtractFromMemory(std::string_view archive, const std::string& member,
                                             std::string& error) {
    if (!FlatName(member)) {
        error = "a page name must not name a folder";
        return std::nullopt;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &ze);
    zip_error_fini(&ze);
    if (src == nullptr) {
        error = "out of memory";
        return std::nullopt;
    }
    const Archive za = OpenArchive(src, error);
    if (!za) {
        return std::nullopt;
    }
    return ReadMember(za.get(), member, error);
}

std::string PageWarning(const std::string& package, const std::string& member,
                        const std::string& error) {
    return core::EscapeControls("cannot read the page " + member + " of the package " + package +
                                ": " + error);
}

}  // namespace noctiva::descriptions
