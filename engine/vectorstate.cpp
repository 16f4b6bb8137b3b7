/*
 * Executes vzeroupper behind a processor check made once, so the program also runs where AVX is
 * absent.
 */
#include "engine/vectorstate.h"

#include <immintrin.h>

namespace ondix {

namespace {

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

} // namespace

void clearUpperVectorHalves()
{
    static const bool hasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (hasAvx) zeroUpper();
}

} // namespace ondix
