#pragma once
// Where description packages and the about template are found, and the
// category list they make. Standard library only: the window and the
// command-line tool find the same packages.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/TimeBase.h"
#include "descriptions/PageText.h"

namespace noctiva::descriptions {

// The folders searched, in this order, without repeats: the folder of the
// executable (a build tree), the installed data folder "share/noctiva" beside
// the executable's "bin" folder, "noctiva" under each system data folder
// (XDG_DATA_DIRS), and last the user's own "noctiva" under dataHome
// (XDG_DATA_HOME, ~/.local/share) where a user adds packages without root.
std::vector<std::string> PackageFolders(const std::string& exeDir, const std::string& dataHome,
                                        const std::vector<std::string>& dataDirs);
// The same folders from the environment (XDG_DATA_HOME, HOME, XDG_DATA_DIRS).
std::vector<std::string> PackageFoldersFromEnvironment(const std::string& exeDir);

struct Package {
    std::string category;  // the file name without its last four characters
    std::string path;      // folder, "/", category, ".mpk"
};

// Every "*.mpk" regular file of the folders, hidden ones included, sorted by
// name (the bytes of the UTF-8 name); a category found in an earlier folder
// hides a package of the same name in a later one.
std::vector<Package> FindPackages(const std::vector<std::string>& folders);

// Whether a chosen package can be shown: a regular file whose name does not
// begin with a dot (a hidden package is listed but shows the about page).
bool PackageUsable(const std::string& path);

// "aboutpage.html" in the first folder that holds one; "" when none does.
std::string FindAboutTemplate(const std::vector<std::string>& folders);

struct ComposedPage {
    std::string bytes;                     // windows-1251, CR LF
    std::array<std::string, 5> pageNames;  // "md_05.htm", "z_12.htm", ...
    std::vector<std::string> warnings;     // one line per page not shown, or one for the package
    std::string packageError;              // why the package could not be opened, "" when it was
};

// The description page of a local instant from a package: the five pages
// (pageNames, as the day report gives them) read from the package, opened
// once. A page that cannot be read is left empty, and one past the page
// limits is left out (ComposePage), each with a warning; a package that cannot
// be opened at all gives five empty pages and one warning.
ComposedPage ComposeFromPackage(const std::string& packagePath, std::u32string_view category,
                                core::DateSerial local, const std::array<std::string, 5>& pageNames,
                                FontSizeChoice size);

// The warning line for a page left out by the page limits (escaped).
std::string LeftOutWarning(const std::string& package, const std::string& member,
                           const std::string& reason);

}  // namespace noctiva::descriptions
