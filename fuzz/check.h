/*
 * Gives the fuzz targets one assertion that reports its place and condition on stderr, then
 * aborts.
 */
#pragma once
// A failed property ends the run with the input saved by libFuzzer.
#include <cstdio>
#include <cstdlib>

// Unlike assert, this still evaluates its condition under NDEBUG, which banners.cpp needs because
// it opens files inside the check; do/while (0) keeps it one statement in an unbraced if.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
