// Feeds arbitrary bytes to the Targa decoder: it must refuse or decode,
// never read outside the bytes or ask for more memory than they can fill.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/images/tga_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vexlume::RgbaImage image;
    std::string problem;
    const bool decoded = vexlume::DecodeTga({data, size}, image, problem);
    if (decoded && image.pixels.size() != std::size_t(image.width) * image.height * 4)
        __builtin_trap();
    if (!decoded && problem.empty()) __builtin_trap();
    return 0;
}
