#pragma once
// Small zip archives made by the tests themselves, good and broken.

#include <zip.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace noctiva::descriptions::testing {

struct Entry {
    std::string name;
    std::string bytes;
};

// A fresh empty folder under the system's temporary folder, removed with it.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "noctiva-desc-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes a zip archive of the entries (deflated unless stored) at path and
// returns its bytes. The names go in unchanged, even "../x" or "/x".
inline std::string MakeZip(const std::string& path, const std::vector<Entry>& entries,
                           bool stored = false) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (za == nullptr) {
        throw std::runtime_error("zip_open failed");
    }
    for (const Entry& e : entries) {
        // libzip copies nothing: the data must live until zip_close.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            zip_discard(za);
            throw std::runtime_error("zip_file_add failed: " + e.name);
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i),
                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        throw std::runtime_error("zip_close failed");
    }
    return ReadBytes(path);
}

// The offsets of every local header ("PK\3\4") and central directory entry
// ("PK\1\2") in an archive.
inline std::vector<size_t> Signatures(const std::string& zip, const char* sig) {
    std::vector<size_t> at;
    for (size_t p = zip.find(sig, 0, 4); p != std::string::npos; p = zip.find(sig, p + 4, 4)) {
        at.push_back(p);
    }
    return at;
}

inline void Put32(std::string& zip, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        zip[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// Overwrites a 32-bit field of every entry in both headers: the CRC (local
// offset 14, central 16) or the uncompressed size (local 22, central 24).
inline std::string PatchHeaders(std::string zip, size_t localOffset, uint32_t value) {
    for (size_t p : Signatures(zip, "PK\x03\x04")) {
        Put32(zip, p + localOffset, value);
    }
    for (size_t p : Signatures(zip, "PK\x01\x02")) {
        Put32(zip, p + localOffset + 2, value);
    }
    return zip;
}
inline constexpr size_t kCrcField = 14;
inline constexpr size_t kSizeField = 22;

}  // namespace noctiva::descriptions::testing
