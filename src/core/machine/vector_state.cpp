#include "core/machine/vector_state.h"

namespace vexlume {

void ClearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    // VZEROUPPER exists only where the wide registers do.
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide) __asm__ volatile("vzeroupper");
#endif
}

}  // namespace vexlume
