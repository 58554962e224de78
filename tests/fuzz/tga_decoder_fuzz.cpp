// Feeds arbitrary bytes to the Targa decoder: it must refuse or decode,
// never read outside the bytes or ask for more memory than they can fill.
#include "fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vexlume::fuzz::TgaDecoderHolds({data, size})) __builtin_trap();
    return 0;
}
