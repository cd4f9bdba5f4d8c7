#pragma once

#include <ctime>

// The processor time this process has used, user and system, in
// milliseconds. The machine is shared: unlike the wall clock, this leaves out
// the time other work holds the run up.
inline double processMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
