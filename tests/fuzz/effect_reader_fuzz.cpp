// Feeds arbitrary bytes to the effect-file reader, then builds the shader
// texts of the first particles, as an export would.
#include "fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vexlume::fuzz::EffectReaderHolds({data, size})) __builtin_trap();
    return 0;
}
