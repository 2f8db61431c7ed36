#pragma once
// The program's one pseudo-random source. The seed is 0 at start and never
// re-seeded, so every run draws the same sequence.
#include <QtGlobal>

// An integer 0 .. n-1 (0 when n <= 0).
int RandomBelow(int n);
// Back to the start-of-program state; for tests only.
void ResetRandomSeed(quint32 seed = 0);
