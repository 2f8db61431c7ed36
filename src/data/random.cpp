/*
 * Steps a seed and scales it to a range, with one sequence shared program-wide.
 */
#include "data/random.h"

int RandomSequence::below(int n)
{
    m_seed = m_seed * 134775813u + 1u;
    // The seed has already moved on, even when n gives no range.
    if (n <= 0) return 0;
    const quint64 product = static_cast<quint64>(m_seed) * static_cast<quint32>(n);
    // The high half is the seed's fraction of n: seed 0x80000000 with n = 5 gives 2.
    return static_cast<int>(product >> 32);
}

RandomSequence &ProgramRandom()
{
    static RandomSequence sequence;
    return sequence;
}

int RandomBelow(int n)
{
    return ProgramRandom().below(n);
}

void ResetRandomSeed(quint32 seed)
{
    ProgramRandom() = RandomSequence(seed);
}
