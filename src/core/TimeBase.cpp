#include "core/TimeBase.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace noctiva::core {

namespace {

// The serial range, both ends excluded: 31 December 99 and 1 January 10000
// (so 1 January 100 00:00 to 31 December 9999 23:59:59.999 are dates).
constexpr double kLowestSerial = -657435.0;
constexpr double kHighestSerial = 2958466.0;
constexpr int64_t kSerialEpochFromUnix = 25569;  // days from 30.12.1899 to 01.01.1970
constexpr double kSecondsPerDay = 86400.0;

namespace chr = std::chrono;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// The Gregorian calendar repeats every 400 years, which are 146097 days.
constexpr int64_t kYearsPerCycle = 400;
constexpr int64_t kDaysPerCycle = 146097;

// A year of any size as a chrono year of the first 400-year cycle (chrono's
// years end at +-32767) and the whole cycles taken off it.
struct CycleYear {
    chr::year year;
    int64_t cycles;
};

CycleYear InFirstCycle(int64_t y) {
    const int64_t cycles = FloorDiv(y, kYearsPerCycle);
    return {chr::year{static_cast<int>(y - cycles * kYearsPerCycle)}, cycles};
}

// Days since 1 January 1970 of the 1st of a month (1 to 12) of the proleptic
// Gregorian calendar.
int64_t DaysFromYearMonth(int64_t y, int64_t m) {
    const CycleYear c = InFirstCycle(y);
    const chr::sys_days first{c.year / chr::month{static_cast<unsigned>(m)} / 1};
    return first.time_since_epoch().count() + c.cycles * kDaysPerCycle;
}

// Days since 1 January 1970 as a number of chrono's day count.
chr::sys_days SysDays(int64_t days) {
    return chr::sys_days{chr::days{days}};
}

void CheckSerial(DateSerial d) {
    if (!(d > kLowestSerial && d < kHighestSerial)) {
        throw DateOverflowError(
            "дата вне допустимого диапазона (1 января 100 г. - 31 декабря 9999 г.)");
    }
}

// Whole seconds of the linear time, rounded to the nearest second.
int64_t LinearSeconds(DateSerial d) {
    CheckSerial(d);
    return static_cast<int64_t>(std::floor(LinearTime(d) * kSecondsPerDay + 0.5));
}

}  // namespace

double RoundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) {
        return 2.0 * std::round(x / 2.0);
    }
    return r;
}

double LinearTime(DateSerial d) {
    if (d >= 0) {
        return d;
    }
    const double w = std::trunc(d);
    return w + std::fabs(d - w);
}

DateSerial SerialFromLinear(double t) {
    double d = t;
    if (t < 0) {
        const double f = std::floor(t);
        if (f != t) {
            d = f - (t - f);
        }
    }
    CheckSerial(d);
    return d;
}

CivilTime CivilFromSerial(DateSerial d) {
    const int64_t secs = LinearSeconds(d);
    const int64_t days = FloorDiv(secs, 86400);
    const int64_t sod = secs - days * 86400;
    const chr::year_month_day ymd{SysDays(days - kSerialEpochFromUnix)};
    CivilTime c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = static_cast<int>(sod / 3600);
    c.minute = static_cast<int>((sod / 60) % 60);
    c.second = static_cast<int>(sod % 60);
    return c;
}

DateSerial SerialFromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Carry months beyond 1..12 into the year, days into the following month.
    int64_t y = year;
    int64_t m = month - 1;
    y += FloorDiv(m, 12);
    m = m - FloorDiv(m, 12) * 12 + 1;
    const int64_t days = DaysFromYearMonth(y, m) + (day - 1) + kSerialEpochFromUnix;
    const double t =
        static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    return SerialFromLinear(t);
}

int IsoWeekday(DateSerial d) {
    const int64_t days = FloorDiv(LinearSeconds(d), 86400);
    return static_cast<int>(chr::weekday{SysDays(days - kSerialEpochFromUnix)}.iso_encoding());
}

bool InSupportedRange(DateSerial local) {
    return local >= SerialFromCivil(kFirstSupportedYear, 1, 1) &&
           local < SerialFromCivil(kLastSupportedYear + 1, 1, 1);
}

int DaysInMonth(int year, int month) {
    // A month beyond 1 to 12 carries into the year, as in SerialFromCivil.
    const int64_t m0 = static_cast<int64_t>(month) - 1;
    const int64_t y = year + FloorDiv(m0, 12);
    const auto m = static_cast<unsigned>(m0 - FloorDiv(m0, 12) * 12 + 1);
    const chr::year_month_day_last last{InFirstCycle(y).year, chr::month_day_last{chr::month{m}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// --- Zones ---------------------------------------------------------------

int64_t OffsetSeconds(const ZoneRecord& r) {
    const int64_t minutes = r.state == ZoneState::Standard
                                ? static_cast<int64_t>(r.Bias)
                                : static_cast<int64_t>(r.Bias) + r.DaylightBias;
    return minutes * 60 + r.BiasSeconds;
}

FixedZone FixedZone::EastOfGreenwich(int minutes) {
    return FixedZone(ZoneRecord{ZoneState::Standard, -minutes, 0, 0});
}

namespace {

struct SystemOffset {
    int64_t eastSeconds;  // local = UTC + eastSeconds
    bool daylight;
};

SystemOffset SystemOffsetAt(int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return {0, false};
    }
    return {static_cast<int64_t>(tm.tm_gmtoff), tm.tm_isdst > 0};
}

ZoneRecord RecordOf(const SystemOffset& o) {
    ZoneRecord r;
    r.state = o.daylight ? ZoneState::Daylight : ZoneState::Standard;
    // UTC = local + bias, so the bias is the offset west of Greenwich.
    const int64_t west = -o.eastSeconds;
    r.Bias = static_cast<int32_t>(west / 60);
    r.BiasSeconds = static_cast<int32_t>(west % 60);
    r.DaylightBias = 0;
    return r;
}

int64_t UnixSecondsOf(DateSerial d) {
    return LinearSeconds(d) - kSerialEpochFromUnix * 86400;
}

// The record of a wall-clock reading, given the offset in force at any
// instant (Unix seconds). The instants u with u + offset(u) == wall are its
// readings. Clock changes are never closer than a day apart, so the offsets
// a day before and a day after are the only candidates.
template <typename OffsetAt>
ZoneRecord ReadWallClock(int64_t wall, OffsetAt offsetAt) {
    const SystemOffset before = offsetAt(wall - 86400);
    const SystemOffset after = offsetAt(wall + 86400);
    const SystemOffset atBefore = offsetAt(wall - before.eastSeconds);
    if (atBefore.eastSeconds == before.eastSeconds) {
        return RecordOf(atBefore);  // the usual case, and the first reading of an overlap
    }
    const SystemOffset atAfter = offsetAt(wall - after.eastSeconds);
    if (atAfter.eastSeconds == after.eastSeconds) {
        return RecordOf(atAfter);
    }
    return RecordOf(before);  // a skipped time: read with the offset before the change
}

// --- The zone file the C library reads ---------------------------------------
// A zone file (TZif) lists the instants at which the zone's offset changes;
// between two of them the C library gives one offset. After the last one it
// follows the rule at the file's end: one fixed offset when the rule has no
// daylight time.

struct ZoneFileTransitions {
    std::vector<int64_t> times;      // Unix seconds, ascending
    bool constantAfterLast = false;  // one offset from the last transition on
};

// The file as the C library finds it from TZ: unset, the local zone file; a
// name (one leading ':' dropped), an absolute path or a path under TZDIR or
// the system's zone folder. Empty for an empty TZ, which the file cannot tell.
std::string ZoneFilePath() {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr) {
        return "/etc/localtime";
    }
    std::string name = tz;
    if (!name.empty() && name[0] == ':') {
        name.erase(0, 1);
    }
    if (name.empty()) {
        return {};
    }
    if (name[0] == '/') {
        return name;
    }
    const char* dir = std::getenv("TZDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name;
}

int64_t BigEndian(const std::string& b, size_t at, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    if (bytes == 4) {
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    return static_cast<int64_t>(v);
}

// A rule without daylight time: a name ("MSK" or "<+03>") and an offset
// ("-3", "+5:30", "3:00:00") and nothing more.
bool RuleHasNoDaylight(const std::string& rule) {
    size_t i = 0;
    if (i < rule.size() && rule[i] == '<') {
        i = rule.find('>');
        if (i == std::string::npos) {
            return false;
        }
        ++i;
    } else {
        while (i < rule.size() && std::isalpha(static_cast<unsigned char>(rule[i])) != 0) {
            ++i;
        }
    }
    if (i == 0) {
        return false;
    }
    if (i < rule.size() && (rule[i] == '+' || rule[i] == '-')) {
        ++i;
    }
    const size_t digits = i;
    while (i < rule.size() &&
           (std::isdigit(static_cast<unsigned char>(rule[i])) != 0 || rule[i] == ':')) {
        ++i;
    }
    return i > digits && i == rule.size();
}

// The transitions of the zone file; nothing when there is no file to read,
// when it is not a zone file, or when it counts leap seconds.
std::optional<ZoneFileTransitions> ReadZoneFile(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = 44;
    struct Counts {
        int64_t isut, isstd, leap, time, type, chars;
    };
    auto countsAt = [&b](size_t at) -> std::optional<Counts> {
        if (b.size() < at + kHeader || b.compare(at, 4, "TZif") != 0) {
            return std::nullopt;
        }
        Counts c{};
        int64_t* fields[] = {&c.isut, &c.isstd, &c.leap, &c.time, &c.type, &c.chars};
        for (size_t i = 0; i < 6; ++i) {
            *fields[i] = BigEndian(b, at + 20 + 4 * i, 4);
            if (*fields[i] < 0) {
                return std::nullopt;
            }
        }
        return c;
    };
    const std::optional<Counts> v1 = countsAt(0);
    if (!v1 || v1->leap != 0) {
        return std::nullopt;
    }
    auto blockSize = [](const Counts& c, int64_t timeBytes) {
        return static_cast<size_t>(c.time * timeBytes + c.time + c.type * 6 + c.chars +
                                   c.leap * (timeBytes + 4) + c.isstd + c.isut);
    };
    size_t at = kHeader;
    Counts c = *v1;
    size_t timeBytes = 4;
    if (b[4] != '\0') {  // version 2 or later: the 64-bit data follows the 32-bit data
        at += blockSize(*v1, 4);
        const std::optional<Counts> v2 = countsAt(at);
        if (!v2 || v2->leap != 0) {
            return std::nullopt;
        }
        c = *v2;
        at += kHeader;
        timeBytes = 8;
    }
    if (b.size() < at + blockSize(c, static_cast<int64_t>(timeBytes))) {
        return std::nullopt;
    }
    ZoneFileTransitions z;
    z.times.reserve(static_cast<size_t>(c.time));
    for (int64_t i = 0; i < c.time; ++i) {
        z.times.push_back(BigEndian(b, at + static_cast<size_t>(i) * timeBytes, timeBytes));
    }
    if (!std::is_sorted(z.times.begin(), z.times.end())) {
        return std::nullopt;
    }
    z.constantAfterLast = true;  // no rule: the last offset stays
    if (timeBytes == 8) {
        const size_t footer = at + blockSize(c, 8);
        if (footer < b.size()) {
            if (b[footer] != '\n') {
                return std::nullopt;
            }
            const size_t end = b.find('\n', footer + 1);
            if (end == std::string::npos) {
                return std::nullopt;
            }
            const std::string rule = b.substr(footer + 1, end - footer - 1);
            z.constantAfterLast = rule.empty() || RuleHasNoDaylight(rule);
        }
    }
    return z;
}

}  // namespace

void SystemZone::Refresh() const {
    tzset();
}

ZoneRecord SystemZone::AtUniversal(DateSerial ut) const {
    return RecordOf(SystemOffsetAt(UnixSecondsOf(ut)));
}

ZoneRecord SystemZone::AtLocal(DateSerial local) const {
    // The wall-clock reading as if it were UTC.
    return ReadWallClock(UnixSecondsOf(local), SystemOffsetAt);
}

SystemZoneRun::SystemZoneRun() = default;
SystemZoneRun::~SystemZoneRun() = default;

void SystemZoneRun::Refresh() const {
    tzset();
    stretches_.clear();
    known_.clear();
    if (std::optional<ZoneFileTransitions> z = ReadZoneFile(ZoneFilePath())) {
        stretches_ = std::move(z->times);
        constantAfterLast_ = z->constantAfterLast;
        // Stretch k runs from transition k - 1 up to transition k; the last
        // one from the last transition on.
        known_.assign(stretches_.size() + 1, Unknown());
    }
}

SystemZoneRun::Known SystemZoneRun::Unknown() {
    return {0, false, false};
}

SystemZoneRun::Known SystemZoneRun::OffsetAt(int64_t unixSeconds) const {
    if (known_.empty()) {
        const SystemOffset o = SystemOffsetAt(unixSeconds);
        return {o.eastSeconds, o.daylight, true};
    }
    const size_t k = static_cast<size_t>(
        std::upper_bound(stretches_.begin(), stretches_.end(), unixSeconds) - stretches_.begin());
    if (k == stretches_.size() && !constantAfterLast_) {
        const SystemOffset o = SystemOffsetAt(unixSeconds);
        return {o.eastSeconds, o.daylight, true};
    }
    Known& known = known_[k];
    if (!known.valid) {
        // Any instant of the stretch gives its offset; this one is asked for.
        const SystemOffset o = SystemOffsetAt(unixSeconds);
        known = {o.eastSeconds, o.daylight, true};
    }
    return known;
}

ZoneRecord SystemZoneRun::AtUniversal(DateSerial ut) const {
    const Known k = OffsetAt(UnixSecondsOf(ut));
    return RecordOf(SystemOffset{k.eastSeconds, k.daylight});
}

ZoneRecord SystemZoneRun::AtLocal(DateSerial local) const {
    return ReadWallClock(UnixSecondsOf(local), [this](int64_t t) {
        const Known k = OffsetAt(t);
        return SystemOffset{k.eastSeconds, k.daylight};
    });
}

const ZoneSource& TheSystemZone() {
    static const SystemZone zone;
    return zone;
}

TimeConverter::TimeConverter(const ZoneSource& zone) : zone_(zone) {
    zone_.Refresh();
}

DateSerial TimeConverter::LocalToUT(DateSerial local) const {
    const double offset = static_cast<double>(OffsetSeconds(zone_.AtLocal(local)));
    return SerialFromLinear(LinearTime(local) + offset / kSecondsPerDay);
}

DateSerial TimeConverter::UTToLocal(DateSerial ut) const {
    const double offset = static_cast<double>(OffsetSeconds(zone_.AtUniversal(ut)));
    return SerialFromLinear(LinearTime(ut) - offset / kSecondsPerDay);
}

DateSerial LocalToUT(DateSerial local, const ZoneSource& zone) {
    return TimeConverter(zone).LocalToUT(local);
}

DateSerial UTToLocal(DateSerial ut, const ZoneSource& zone) {
    return TimeConverter(zone).UTToLocal(ut);
}

DateSerial NowUniversal() {
    const auto now = std::chrono::system_clock::now();
    const int64_t unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return static_cast<double>(kSerialEpochFromUnix) +
           static_cast<double>(unixSeconds) / kSecondsPerDay;
}

// --- Julian Days ---------------------------------------------------------

// Julian Day 2415018.5 is serial 0 (30 December 1899 00:00). A serial day
// before -115858 (15 October 1582, the first Gregorian day) is a Julian-
// calendar date, whose instant lies 10 days after the Gregorian date of the
// same label: hence 2415028 there instead of 2415018. (The serial calendar
// itself, on std::chrono, is Gregorian for every day.)
JulianDay SerialToJulianDay(DateSerial d) {
    if (d >= 0) {
        return d + 2415018.5;
    }
    const double w = std::trunc(d);
    const double f = d - w;
    if (w < -115858) {
        return w + 2415028 + 0.5 - f;
    }
    return w + 2415018 + 0.5 - f;
}

DateSerial JulianDayToSerial(JulianDay jd) {
    if (!IsValidJulianDay(jd)) {
        return 0;
    }
    // 2299160.5 is 15 October 1582 00:00, the calendar switch.
    const double t = jd >= 2299160.5 ? jd - 2415018.5 : jd - 2415028.5;
    return SerialFromLinear(t);
}

// From just after Julian Day 1757593.5, a day before the first serial day
// (1 January 100, read as a Julian-calendar date), to 31 December 9999
// 23:59:59 (Julian Day 5373484.5 less a second). A Julian Day within the first
// day of this range still converts to a serial before 1 January 100, which
// raises DateOverflowError.
bool IsValidJulianDay(JulianDay jd) {
    return jd >= 1757593.50001 && jd <= 5373484.49998843;
}

// The bounds compare serials as numbers, so with the negative-serial
// convention (a later time of a negative day is a more negative number):
// - -657418.176956019 is 17 January 100 04:14:49, the first new moon after the
//   lowest accepted Julian Day; of that day only the instants after 00:00
//   (-657418 itself excluded) and before the new moon are accepted;
// - 2958465.99999 is 31 December 9999 23:59:59;
// - the window (-115869, -115859.99999] is 5 to 13 October 1582, the days the
//   calendar switch skipped, and 14 October 1582 from 23:59:59.136 on.
bool IsValidLunarDate(DateSerial d) {
    if (std::isnan(d)) {
        return false;
    }
    return d > -657418.176956019 && d != -657418 && d <= 2958465.99999 &&
           !(d > -115869 && d <= -115859.99999);
}

namespace {

// The leading decimal number of a text, blanks around it ignored; 0 without digits.
double LeadingNumber(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        ++j;
    }
    const size_t digitsStart = j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) {
        if (s[j] == '.' && s.find('.', digitsStart) != j) {
            break;  // a second point ends the number
        }
        ++j;
    }
    if (j == digitsStart) {
        return 0;
    }
    try {
        return std::stod(s.substr(i, j - i));
    } catch (const std::exception&) {
        return 0;
    }
}

int ToInt16(double v) {
    const double r = RoundHalfEven(v);
    if (r < -32768 || r > 32767) {
        throw DateOverflowError("число вне 16-битного диапазона: " + std::to_string(v));
    }
    return static_cast<int>(r);
}

}  // namespace

DateSerial ParseDottedDate(const std::string& text) {
    const std::string yearText = text.size() >= 4 ? text.substr(text.size() - 4) : text;
    const size_t p = text.find('.');
    const std::string dayText = text.substr(0, p);
    std::string monthText;
    if (p != std::string::npos) {
        const size_t q = text.find('.', p + 1);
        monthText = text.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
    }
    return SerialFromCivil(ToInt16(LeadingNumber(yearText)), ToInt16(LeadingNumber(monthText)),
                           ToInt16(LeadingNumber(dayText)));
}

double ReduceModulo(double x, double m) {
    return x - m * std::trunc(x / m);
}

double AngleToRadians(double degrees) {
    return ReduceModulo(degrees, 360) * 0.0174532925199433;  // pi / 180
}

}  // namespace noctiva::core
