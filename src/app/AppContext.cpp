#include "app/AppContext.h"

#include <cstdlib>

#include "core/DateText.h"

namespace noctiva::app {

std::function<core::DateSerial()> SystemClock(const core::ZoneSource& zone) {
    // For tests of the whole program only: NOCTIVA_TEST_CLOCK, a local
    // "YYYY-MM-DDTHH:MM:SS", sets the clock to that instant at start; it runs
    // on at the real pace from there.
    if (const char* start = std::getenv("NOCTIVA_TEST_CLOCK"); start != nullptr) {
        if (const auto local = core::ParseIsoDateTime(start)) {
            const double offset = core::LocalToUT(*local, zone) - core::NowUniversal();
            return [&zone, offset] { return core::UTToLocal(core::NowUniversal() + offset, zone); };
        }
    }
    return [&zone] { return core::UTToLocal(core::NowUniversal(), zone); };
}

}  // namespace noctiva::app
