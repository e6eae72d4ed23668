/*
 * A fixed table of known cities, here holding one entry, handed out as a read-only span.
 */
#include "core/Place.h"

namespace noctiva::core {

namespace {

constexpr City kCities[] = {
    {"Москва", "Europe/Moscow", 55.7558, 37.6173},
};

}  // namespace

std::span<const City> KnownCities() {
    return kCities;
}

}  // namespace noctiva::core
