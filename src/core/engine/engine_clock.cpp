#include "core/engine/engine_clock.h"

#include <cmath>

namespace vexlume::engine {

std::int64_t ClockMilliseconds(float seconds) {
    const double milliseconds = std::round(double{seconds} * 1000.0);
    // The engine counts its milliseconds in 32 bits; times beyond 2^62 ms
    // (and times that are no number) are no moment of any clock.
    if (!(std::fabs(milliseconds) < 0x1p62)) return 0;
    return static_cast<std::int64_t>(milliseconds);
}

double ShaderTime(float seconds) {
    // The renderer multiplies by 0.001 rather than dividing by 1000: the
    // two differ in the last bit for some times.
    return static_cast<double>(ClockMilliseconds(seconds)) * 0.001;
}

}  // namespace vexlume::engine
