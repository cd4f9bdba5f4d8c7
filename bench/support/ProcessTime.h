#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

// The processor time this process has used, user and system, in
// milliseconds. The machine is shared: unlike the wall clock, this leaves out
// the time other work holds the run up.
inline double processMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time of `run`, the median of `rounds` runs, in milliseconds;
// `prepare` runs before each, untimed.
inline double medianMs(int rounds, const std::function<void()>& run,
                       const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        const double start = processMs();
        run();
        times.push_back(processMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The processor time of one run of `run` and the wall clock, which on a
// server also holds the server's own work.
struct Timing {
    double processMs;
    double wallMs;
};

inline Timing timed(const std::function<void()>& run) {
    const double process = processMs();
    const auto wall = std::chrono::steady_clock::now();
    run();
    return {
        processMs() - process,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count()};
}
