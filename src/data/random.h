#pragma once
// Pseudo-random sequences. The program's start-up draws from one sequence
// whose seed is 0 at start and never re-seeded, so every run draws the same
// numbers; a sequence of its own, started at the same seed, gives a reader
// off the program's thread (a disc's cover, the checker) the same draws.
#include <QtGlobal>

class RandomSequence {
public:
    explicit RandomSequence(quint32 seed = 0) : m_seed(seed) {}
    // An integer 0 .. n-1 (0 when n <= 0); every draw advances the seed.
    int below(int n);

private:
    quint32 m_seed;
};

// The program's sequence (its GUI thread's).
RandomSequence &ProgramRandom();
// ProgramRandom().below(n).
int RandomBelow(int n);
// The program's sequence back to its start-of-program state; for tests only.
void ResetRandomSeed(quint32 seed = 0);
