// Reads one settings file the way the window does at start and reports the
// process's peak memory and the reading time, for the benchmark.
#include "PeakMemory.h"
#include "settings/IniHandler.h"

#include <chrono>
#include <cstdio>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    IniHandler settings;
    const auto start = std::chrono::steady_clock::now();
    if (argc > 1)
        settings.Load(wxString::FromUTF8(argv[1]));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The last line of the file proves that it was read to its end.
    std::fprintf(stderr, "read-ms %.1f\nlast-entry %d\n", ms, settings.GetValue("Last") == "entry");
    ReportPeakMemory();
    return 0;
}
