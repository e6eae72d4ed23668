#pragma once
// Instants of the principal phases of the Moon, by the phases-of-the-Moon
// method of J. Meeus (Astronomical Algorithms, 1991): a mean-phase polynomial
// corrected by periodic and planetary terms.

#include <cstdint>

#include "core/TimeBase.h"

namespace noctiva::core {

// Lunation 0 begins with the new moon of 18 December 1922, so that lunation 1
// (17 January 1923) is Brown's lunation number 1; lunation 953 begins with the
// new moon of 6 January 2000, the zero point of the phase series.
using Lunation = int32_t;

// 0 new moon, 1 first quarter, 2 full moon, 3 last quarter.
using Quarter = int16_t;

// The instant of a phase as a Julian Day. The series gives Julian Ephemeris
// Days (Terrestrial Time); the program uses them as Universal Time without ΔT,
// so its instants are late by ΔT (about a minute around 2000, a few seconds
// early around 1900; see docs/accuracy.md).
JulianDay PhaseInstant(Lunation lunation, Quarter quarter);

}  // namespace noctiva::core
