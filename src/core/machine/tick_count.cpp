/*
 * Keeps only the low 32 bits of the steady clock's milliseconds, so the count returns to 0 every
 * 4,294,967,296 ms.
 */
#include "core/machine/tick_count.h"

#include <chrono>

namespace vexlume {

std::uint32_t GetTickCount32() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace vexlume
