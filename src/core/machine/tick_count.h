#pragma once

#include <cstdint>
#include <functional>

namespace vexlume {

// A millisecond counter that wraps after about 49 days, as the clock of the
// preview expects.
std::uint32_t GetTickCount32();

// Where a clock reads its ticks: the real counter, or a test's own.
using TickSource = std::function<std::uint32_t()>;

}  // namespace vexlume
