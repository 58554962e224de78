#include "core/machine/vector_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

#if defined(__x86_64__)
// Whether the processor says which parts of its register state are in
// use (XGETBV with ECX 1), and that word.
bool CanTellStateInUse() {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    __asm__("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(1), "c"(0));
    const bool osxsave = (ecx & (1u << 27)) != 0;
    const bool avx = (ecx & (1u << 28)) != 0;
    if (!osxsave || !avx) return false;
    __asm__("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0xd), "c"(1));
    return (eax & (1u << 2)) != 0;
}

std::uint32_t StateInUse() {
    std::uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return low;
}

constexpr std::uint32_t kUpperHalves = 1u << 2;  // the wide registers' upper halves

// After a wide vector instruction the upper halves are in use, as other
// libraries leave them; the call marks them unused again.
TEST(VectorState, TheUpperHalvesAreClearedAfterWideCode) {
    if (!CanTellStateInUse()) GTEST_SKIP() << "this processor does not tell";
    __asm__ volatile("vxorps %%ymm0, %%ymm0, %%ymm0\n\tvaddps %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
    ASSERT_NE(StateInUse() & kUpperHalves, 0u);
    vexlume::ClearUpperVectorState();
    EXPECT_EQ(StateInUse() & kUpperHalves, 0u);
}
#endif

}  // namespace
