// Splits arbitrary bytes at NUL characters into arguments for the
// command-line parser.
#include "fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vexlume::fuzz::CommandLineHolds({data, size})) __builtin_trap();
    return 0;
}
