/*
 * Returns milliseconds from a test-set source, or else from the steady clock.
 */
#include "core/platform/tick_count.h"

#include <chrono>

namespace vexlume {

namespace {
std::function<std::uint32_t()>& Source() {
    static std::function<std::uint32_t()> source;
    return source;
}
}  // namespace

std::uint32_t GetTickCount32() {
    if (Source()) return Source()();
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so 2^32 + 5 ms reads as 5.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// An empty function brings back the real clock.
void SetTickCountSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

}  // namespace vexlume
