// page: the description page of an instant, as the window shows it.

#include <filesystem>
#include <string_view>

#include "CommonOptions.h"
#include "core/Report.h"
#include "descriptions/Packages.h"
#include "descriptions/PageText.h"

namespace noctiva::tools {

namespace {

// The folder of this program, where a build tree keeps its packages.
std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The page's control characters as the warnings write them ("\x1b"), so that
// a package cannot reach the terminal with them; tabs and line ends stay.
std::string EscapePageControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// The JSON writer escapes the controls below 0x20; DEL and the C1 controls
// (U+0080 to U+009F) it leaves raw, and they are escaped here. Either can only
// stand inside a string of the JSON text.
std::string EscapeJsonControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        if (u == 0x7f) {
            code = u;
        } else if (u == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            code = static_cast<unsigned char>(text[++i]);
        } else {
            out += text[i];
            continue;
        }
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0xf];
    }
    return out;
}

struct PageRequest {
    std::optional<core::DateSerial> at;
    std::string package;  // "" for the first one found
    int fontSize = descriptions::kDefaultFontSizeItem;
};

void PrintPage(const PageRequest& r, const core::LunarDayRule& rule, const RunContext& c) {
    std::string package = r.package;
    if (package.empty()) {
        const auto found = descriptions::FindPackages(
            descriptions::PackageFoldersFromEnvironment(ProgramFolder()));
        if (found.empty()) {
            throw std::runtime_error("no description package found");
        }
        package = found.front().path;
    }
    // The category is the file name without its last four characters.
    std::string category = std::filesystem::path(package).filename().string();
    category.resize(category.size() >= 4 ? category.size() - 4 : 0);
    const core::DateSerial local = r.at ? *r.at : NowLocal(c.zone);
    const core::DayReport report = core::ComputeDayReport(local, c.zone, rule);
    const descriptions::ComposedPage page =
        descriptions::ComposeFromPackage(package, descriptions::CodePointsOfUtf8(category), local,
                                         report.pages, descriptions::FontSizeOf(r.fontSize));
    // A package the user named that cannot be read at all is bad input; one
    // found in the package folders is only warned about.
    if (!r.package.empty() && !page.packageError.empty()) {
        throw BadInput("cannot read the package " + package + ": " + page.packageError);
    }
    for (const std::string& w : page.warnings) {
        c.err << "noctiva-moon: warning: " << w << "\n";  // escaped already
    }
    const std::string html = descriptions::PageAsUtf8(page.bytes);
    if (c.line.json) {
        nlohmann::ordered_json j;
        j["pages"] = page.pageNames;
        j["category"] = category;
        j["html"] = html;
        c.out << EscapeJsonControls(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))
              << "\n";
    } else {
        c.out << EscapePageControls(html);
    }
}

Runner Prepare(const CommandLine& line) {
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    PageRequest r;
    if (line.Has("--at")) {
        r.at = ParseInstant("--at", line.values.at("--at"));
    }
    r.fontSize =
        static_cast<int>(OptionalInteger(line, "--font-size", 0, descriptions::kFontSizeItems - 1,
                                         descriptions::kDefaultFontSizeItem));
    if (const auto p = line.values.find("--package"); p != line.values.end()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p->second, ec)) {
            throw BadInput("option --package needs a package file, got '" + p->second + "'");
        }
        r.package = p->second;
    }
    return [given, r](const RunContext& c) {
        PrintPage(r, ResolveLunarDayRule(given, c.window, false), c);
    };
}

}  // namespace

const Subcommand& PageCommand() {
    static const Subcommand command{
        "page",
        "[--at YYYY-MM-DDTHH:MM[:SS]]\n[--package FILE] [--font-size 0..4]\n"
        "[--lat DEG --lon DEG] [--lunar-day age|moonrise]",
        "page prints the description page of that instant as the window shows it, from\n"
        "the package FILE or else the first package found.\n",
        {{"--at", {}},
         {"--package", {}, true},
         {"--font-size", {"0", "1", "2", "3", "4"}},
         {"--lat", {}},
         {"--lon", {}},
         {"--lunar-day", {"age", "moonrise"}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
