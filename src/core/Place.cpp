/*
 * Turns text and system settings into places. Settings and command-line coordinates go through
 * ParseDegrees with a limit of 90 or 180. The default place is found in four steps: SystemZoneName
 * gives a zone name, ReadSmallFile loads zone1970.tab, FindZoneCity finds that zone's line and
 * parses its packed coordinates, and ZonePlace names the result from KnownCities or from the zone
 * itself. If any step yields nothing, DefaultPlace falls back to MoscowPlace. Nothing is cached,
 * so each DefaultPlace call reads the environment and files again.
 */
#include "core/Place.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace noctiva::core {

namespace {

constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts a sign, one to three integer digits and an optional point followed by one to twelve
// digits, and must consume the whole text. "+37" gives 37, "1234" fails on four integer digits,
// and "90.5" fails the latitude limit. "-0" comes back as negative zero.
std::optional<double> ParseDegrees(std::string_view text, double limit) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t intStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    const size_t intDigits = i - intStart;
    size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++fracDigits;
        }
        if (fracDigits == 0) {
            return std::nullopt;  // "55." is not a number the program writes
        }
    }
    if (i != text.size() || intDigits == 0 || intDigits > 3 || fracDigits > 12) {
        return std::nullopt;
    }
    // The sign is already consumed, so strtod sees only the digits and point that the scan above
    // has checked.
    const double v = std::strtod(std::string(text.substr(intStart)).c_str(), nullptr);
    if (!(v <= limit)) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// "+554521" or "+5545": sign, degrees (deg digits), minutes, optional seconds.
std::optional<double> ParseTableCoordinate(std::string_view s, size_t degDigits) {
    if (s.size() != 1 + degDigits + 2 && s.size() != 1 + degDigits + 4) {
        return std::nullopt;
    }
    if (s[0] != '+' && s[0] != '-') {
        return std::nullopt;
    }
    for (size_t i = 1; i < s.size(); ++i) {
        if (!IsDigit(s[i])) {
            return std::nullopt;
        }
    }
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = 0; i < n; ++i) {
            v = v * 10 + (s[at + i] - '0');
        }
        return v;
    };
    const int deg = num(1, degDigits);
    const int min = num(1 + degDigits, 2);
    // Seconds begin right after the two minute digits, at 1 + degDigits + 2.
    const int sec = s.size() > 1 + degDigits + 2 ? num(3 + degDigits, 2) : 0;
    if (min >= 60 || sec >= 60) {
        return std::nullopt;
    }
    const double v = deg + min / 60.0 + sec / 3600.0;
    return s[0] == '-' ? -v : v;
}

// Returns "" if the file cannot be opened or grows past 1 MiB. Callers treat "" as "no data": the
// zone lookup then finds nothing.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    char buffer[4096];
    // The zone table is about 20 KB; anything far beyond is not the table.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > (1u << 20)) {
            return {};
        }
    }
    return text;
}

// Only a relative name under the zone folder passes: it must not be empty, must not start with
// '/', must not contain "..", and may use only letters, digits and "/_-+".
bool IsZoneName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) ||
                        c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsValidPlace(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180;
}

std::optional<Place> MakePlace(std::string name, double latitude, double longitude) {
    if (!IsValidPlace(latitude, longitude)) {
        return std::nullopt;
    }
    return Place{std::move(name), latitude, longitude};
}

std::optional<double> ParseLatitude(std::string_view text) {
    return ParseDegrees(text, 90);
}

std::optional<double> ParseLongitude(std::string_view text) {
    return ParseDegrees(text, 180);
}

// Returns the first readable line whose third column equals the zone. Lines with CRLF endings are
// trimmed, and comment and blank lines are skipped.
std::optional<ZoneCity> FindZoneCity(std::string_view table, std::string_view zone) {
    size_t begin = 0;
    while (begin < table.size()) {
        size_t end = table.find('\n', begin);
        if (end == std::string_view::npos) {
            end = table.size();
        }
        std::string_view line = table.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Columns: country codes, coordinates, zone, comments; tab-separated.
        std::string_view cols[3];
        size_t at = 0;
        bool complete = true;
        for (auto& col : cols) {
            const size_t tab = line.find('\t', at);
            // Only the third column may end at the line's end. A line without two tabs is skipped.
            if (tab == std::string_view::npos && &col != &cols[2]) {
                complete = false;
                break;
            }
            col =
                line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
            at = tab == std::string_view::npos ? line.size() : tab + 1;
        }
        if (!complete || cols[2] != zone) {
            continue;
        }
        const std::string_view c = cols[1];
        // The search starts at 1 so that the latitude's own sign is not taken as the split.
        const size_t split = c.find_first_of("+-", 1);
        if (split == std::string_view::npos) {
            continue;
        }
        const auto lat = ParseTableCoordinate(c.substr(0, split), 2);
        const auto lon = ParseTableCoordinate(c.substr(split), 3);
        if (lat && lon && IsValidPlace(*lat, *lon)) {
            return ZoneCity{*lat, *lon};
        }
    }
    return std::nullopt;
}

// Once TZ is set, its answer is final: an unusable TZ gives nothing and the files are not
// consulted.
std::optional<std::string> SystemZoneName() {
    if (const char* tz = std::getenv("TZ"); tz != nullptr) {
        std::string_view name = tz;
        if (!name.empty() && name.front() == ':') {
            name.remove_prefix(1);
        }
        const std::string prefix = std::string(kZoneFolder) + "/";
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
        }
        return IsZoneName(name) ? std::optional<std::string>(std::string(name)) : std::nullopt;
    }
    std::error_code ec;
    // Fails when /etc/localtime is not a link, leaving /etc/timezone to decide. rfind takes the
    // part after the last "zoneinfo/", so "../usr/share/zoneinfo/Europe/Moscow" gives
    // "Europe/Moscow".
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        const std::string t = target.lexically_normal().string();
        const std::string marker = "zoneinfo/";
        const size_t at = t.rfind(marker);
        if (at != std::string::npos && IsZoneName(t.substr(at + marker.size()))) {
            return t.substr(at + marker.size());
        }
    }
    std::string name = ReadSmallFile("/etc/timezone");
    // Strips a trailing newline, carriage return or spaces from the file's single line.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' ')) {
        name.pop_back();
    }
    return IsZoneName(name) ? std::optional<std::string>(name) : std::nullopt;
}

// The first listed city with the same zone supplies the name. Otherwise the last path segment is
// used with underscores turned into spaces: "America/New_York" becomes "New York". For a zone with
// no slash, rfind returns npos, npos + 1 is 0, and the whole zone becomes the name.
std::optional<Place> ZonePlace(std::string_view table, std::string_view zone) {
    const auto city = FindZoneCity(table, zone);
    if (!city) {
        return std::nullopt;
    }
    for (const City& c : KnownCities()) {
        if (zone == c.zone) {
            return Place{c.name, city->latitude, city->longitude};
        }
    }
    std::string name(zone.substr(zone.rfind('/') + 1));
    for (char& ch : name) {
        if (ch == '_') {
            ch = ' ';
        }
    }
    return Place{name, city->latitude, city->longitude};
}

Place MoscowPlace() {
    return {"Москва", 55.7558, 37.6173};
}

Place DefaultPlace() {
    const auto zone = SystemZoneName();
    if (zone) {
        const std::string table = ReadSmallFile(std::string(kZoneFolder) + "/zone1970.tab");
        if (auto place = ZonePlace(table, *zone)) {
            return *place;
        }
    }
    return MoscowPlace();
}

}  // namespace noctiva::core
