#pragma once
// What a benchmark reports besides its mean: the processor time of one step, and the least and the middle of
// a run of such times.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace BenchSupport {

/// Milliseconds of processor time the calling thread has used: a step's cost without the time a busy machine
/// keeps it waiting.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The least and the middle of `values` as two counters.
inline void MinAndMedian(benchmark::State& state, const char* name, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    state.counters[std::string(name) + "_min_ms"] = values.front();
    state.counters[std::string(name) + "_median_ms"] = values[values.size() / 2];
}

}  // namespace BenchSupport
