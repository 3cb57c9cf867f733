#pragma once
// CPU time of every thread of the process, in milliseconds: with a software
// rasteriser its worker threads included, a frame's total work, which a loaded
// machine stretches far less than the wall-clock time.
#include <time.h>

namespace mp_bench {

inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

} // namespace mp_bench
