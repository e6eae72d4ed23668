#include "app/AppContext.h"

namespace noctiva::app {

std::function<core::DateSerial()> SystemClock(const core::ZoneSource& zone) {
    return [&zone] { return core::UTToLocal(core::NowUniversal(), zone); };
}

}  // namespace noctiva::app
