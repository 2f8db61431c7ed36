/*
 * Steps one shared 32-bit seed, wrapping on overflow, and scales it by multiplication to the asked
 * range.
 */
#include "data/random.h"

namespace {
quint32 g_seed = 0;
}

int RandomBelow(int n)
{
    // The seed moves on even when n <= 0, so such a call still shifts the later draws.
    g_seed = g_seed * 134775813u + 1u;
    if (n <= 0) return 0;
    const quint64 product = static_cast<quint64>(g_seed) * static_cast<quint32>(n);
    return static_cast<int>(product >> 32);
}

void ResetRandomSeed(quint32 seed)
{
    g_seed = seed;
}
