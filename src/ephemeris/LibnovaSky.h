#pragma once
// The planets' apparent geocentric longitudes from libnova: its full VSOP87
// heliocentric positions of the Earth and the planets and its Pluto,
// brought to the Earth with light time, precessed to the ecliptic of date,
// with annual aberration and nutation.
//
// The Pluto theory is made for 1885 to 2099; beyond it, the positions are
// extrapolated (within 21 arc seconds of an independent ephemeris in 2100,
// as within the years of the theory).

#include "core/Planets.h"

namespace noctiva::ephemeris {

class LibnovaSky final : public core::PlanetSky {
  public:
    double Longitude(core::Planet planet, core::JulianDay jdTT) const override;
};

// The years for which the Pluto theory is made.
inline constexpr int kFirstPlutoYear = 1885;
inline constexpr int kLastPlutoYear = 2099;

}  // namespace noctiva::ephemeris
