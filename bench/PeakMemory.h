#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Writes the process's peak resident memory to standard error as
// "peak-kib N", for the benchmark that started it.
inline void ReportPeakMemory()
{
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                std::fprintf(stderr, "peak-kib %ld\n", std::strtol(line + 6, nullptr, 10));
        std::fclose(status);
    }
}
