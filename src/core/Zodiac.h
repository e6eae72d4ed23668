#pragma once
// The Moon's ecliptic longitude, its zodiac sign and the texts and codes
// built on them, and three small calendar-text helpers.

#include <cstdint>
#include <string>

#include "core/TimeBase.h"

namespace noctiva::core {

// 1 Aries to 12 Pisces, one per 30 degrees of longitude.
using SignIndex = int16_t;

// Degrees of the ecliptic of date, 0 up to below 360, for a Universal Time instant.
double MoonLongitude(DateSerial ut);
SignIndex SignOfLongitude(double longitude);
SignIndex MoonSign(DateSerial ut);
// "13° 59' Стрельца"
std::string MoonPositionText(DateSerial ut);
// The position text of a longitude already computed.
std::string PositionTextOfLongitude(double longitude);
std::string SignGenitive(int sign);
// The sign's name: "Овен" for 1 .. "Рыбы" for 12; "" outside.
std::string SignName(int sign);
// The symbol-font code of a sign's glyph: 93 + sign.
inline int SignGlyphCode(int sign) {
    return 93 + sign;
}
// The quality of a day by the Moon's sign, with the codes of the "q_01.htm" to
// "q_04.htm" description pages; none outside 1..12.
enum DayQualityCode : int16_t {
    kNoQuality = 0,
    kWarmth = 1,
    kLight = 2,
    kCold = 3,
    kWater = 4,
};
DayQualityCode DayQuality(int sign);
std::string DayQualityText(int sign);
// Rising or falling Moon, with the codes the program has always used (the
// "vn_01.htm" and "vn_02.htm" description pages).
enum RiseFallCode : int16_t {
    kRising = 1,
    kFalling = 2,
};
// The Moon rises through the signs from Capricorn to Gemini and falls from
// Cancer to Sagittarius.
RiseFallCode RisingOrFalling(int sign);
std::string RiseText(int sign);

std::string ZeroPad(int32_t value, int16_t width);
bool SameCalendarDay(DateSerial d1, DateSerial d2);
std::string MonthName(int month);

}  // namespace noctiva::core
