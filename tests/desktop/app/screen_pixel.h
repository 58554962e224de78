#pragma once

#include <cstdint>

class QWindow;

namespace vexlume::test {

// The colour (0xRRGGBB) the X server shows at a point of a native window,
// read back from the server after everything asked of it is done; 0 off
// X11 or when it cannot be read.
std::uint32_t ScreenPixel(const QWindow& window, int x, int y);

}  // namespace vexlume::test
