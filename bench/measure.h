#pragma once
// What the benchmarks measure with: the process's CPU time and the median of
// the runs.
#include <algorithm>
#include <ctime>
#include <vector>

inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The middle of the runs (the upper one of an even count); 0 without runs.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
