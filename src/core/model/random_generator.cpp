#include "core/model/random_generator.h"

// Each draw is x -> a x + c; k draws are x -> A x + C, made up of the draws'
// powers of two (they commute), all modulo 2^32.
std::uint32_t RandomSequence::Jump(std::uint32_t state, std::uint64_t steps) {
    std::uint32_t a = 214013u;
    std::uint32_t c = 2531011u;
    std::uint32_t accA = 1u;
    std::uint32_t accC = 0u;
    while (steps != 0) {
        if ((steps & 1u) != 0) {
            accA *= a;
            accC = accC * a + c;
        }
        c = c * a + c;
        a *= a;
        steps >>= 1;
    }
    return accA * state + accC;
}
