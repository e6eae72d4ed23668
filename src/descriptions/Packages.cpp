/*
 * Finds the folders that may hold description packages, lists the packages in them, and composes
 * one description page from a package. PackageFoldersFromEnvironment turns environment variables
 * into the arguments of PackageFolders. FindPackages and FindAboutTemplate then search that
 * ordered list, so the first folder wins for a repeated category or template. ComposeFromPackage
 * reads a package's five pages through PackageArchive, hands them to ComposePage, and collects one
 * warning line per failure. Filesystem calls take error codes, so an unreadable folder or file is
 * skipped instead of raising an exception.
 */
#include "descriptions/Packages.h"

#include "core/ZoneCheck.h"
#include "descriptions/PackageReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace noctiva::descriptions {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".mpk";
constexpr std::string_view kDataFolder = "noctiva";

// lexically_normal keeps a trailing slash ("/a/b/" stays "/a/b/"), so it is stripped here to make
// "/a/b/", "/a/./b" and "/a/b" compare equal in the duplicate checks. The size test leaves the
// root "/" whole.
std::string Normal(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') {
        s.pop_back();
    }
    return s;
}

// The error_code overload turns a missing or unreadable path into false instead of a throw.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

// The order of the add calls is the search order; a folder that normalizes to one already listed
// keeps its first place. For example, exeDir "/opt/x/bin" adds "/opt/x/bin" and then
// "/opt/x/share/noctiva", because normalization resolves the "..".
std::vector<std::string> PackageFolders(const std::string& exeDir, const std::string& dataHome,
                                        const std::vector<std::string>& dataDirs) {
    std::vector<std::string> folders;
    auto add = [&folders](const fs::path& p) {
        if (p.empty() || !p.is_absolute()) {
            return;  // a relative entry would depend on the working folder
        }
        const std::string s = Normal(p);
        if (std::find(folders.begin(), folders.end(), s) == folders.end()) {
            folders.push_back(s);
        }
    };
    if (!exeDir.empty()) {
        add(fs::path(exeDir));
        add(fs::path(exeDir) / ".." / "share" / kDataFolder);
    }
    for (const std::string& dir : dataDirs) {
        if (!dir.empty()) {
            add(fs::path(dir) / kDataFolder);
        }
    }
    if (!dataHome.empty()) {
        add(fs::path(dataHome) / kDataFolder);
    }
    return folders;
}

std::vector<std::string> PackageFoldersFromEnvironment(const std::string& exeDir) {
    std::string dataHome;
    // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME gives ~/.local/share,
    // and with neither, dataHome stays empty and is skipped.
    if (const char* v = std::getenv("XDG_DATA_HOME"); v != nullptr && *v == '/') {
        dataHome = v;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dataHome = std::string(home) + "/.local/share";
    }
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* v = std::getenv("XDG_DATA_DIRS"); v != nullptr && *v != '\0') {
        dirs = v;
    }
    std::vector<std::string> dataDirs;
    size_t start = 0;
    // The "<=" also emits the segment after a final colon. For example, "a::b:" yields "a", "",
    // "b", "". PackageFolders ignores the empty entries.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        dataDirs.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return PackageFolders(exeDir, dataHome, dataDirs);
}

std::vector<Package> FindPackages(const std::vector<std::string>& folders) {
    std::vector<Package> packages;
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        // A folder that cannot be opened sets ec before the loop, so it is skipped; an error while
        // stepping ends that folder's listing early.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() < kExtension.size() || !name.ends_with(kExtension) ||
                !IsRegularFile(it->path())) {
                continue;
            }
            // The category is the name without ".mpk": "astro.mpk" gives "astro".
            const std::string category = name.substr(0, name.size() - kExtension.size());
            // seen spans all folders, so a category already taken from an earlier folder is not
            // listed again.
            if (seen.insert(category).second) {
                packages.push_back({category, Normal(it->path())});
            }
        }
    }
    std::sort(packages.begin(), packages.end(),
              [](const Package& a, const Package& b) { return a.category < b.category; });
    return packages;
}

bool PackageUsable(const std::string& path) {
    // An empty path or one of spaces only is refused without touching the filesystem.
    if (path.find_first_not_of(' ') == std::string::npos) {
        return false;
    }
    const fs::path p(path);
    const std::string name = p.filename().string();
    // An empty filename arises from a path ending in "/".
    return !name.empty() && name[0] != '.' && IsRegularFile(p);
}

std::string FindAboutTemplate(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const fs::path p = fs::path(folder) / "aboutpage.html";
        if (IsRegularFile(p)) {
            return Normal(p);
        }
    }
    return {};
}

ComposedPage ComposeFromPackage(const std::string& packagePath, std::u32string_view category,
                                core::DateSerial local, const std::array<std::string, 5>& pageNames,
                                FontSizeChoice size) {
    ComposedPage result;
    result.pageNames = pageNames;
    std::array<std::string, 5> pages;
    // The package is opened once for the five pages.
    if (const auto archive = PackageArchive::Open(packagePath, result.packageError)) {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Each page gets a fresh error string, so one page's reason never carries over to the
            // next.
            std::string error;
            if (auto bytes = archive->Read(pageNames[i], error)) {
                pages[i] = std::move(*bytes);
            } else {
                result.warnings.push_back(PageWarning(packagePath, pageNames[i], error));
            }
        }
    } else {
        result.warnings.push_back(PackageWarning(packagePath, result.packageError));
    }
    std::array<std::string, 5> leftOut;
    result.bytes = ComposePage(HeaderDateText(local), category, pages, pageNames, size, leftOut);
    // A non-empty leftOut entry is the reason ComposePage gave for dropping that page.
    for (size_t i = 0; i < leftOut.size(); ++i) {
        if (!leftOut[i].empty()) {
            result.warnings.push_back(LeftOutWarning(packagePath, pageNames[i], leftOut[i]));
        }
    }
    return result;
}

std::string LeftOutWarning(const std::string& package, const std::string& member,
                           const std::string& reason) {
    return core::EscapeControls("the page " + member + " of the package " + package +
                                " is left out: " + reason);
}

}  // namespace noctiva::descriptions
