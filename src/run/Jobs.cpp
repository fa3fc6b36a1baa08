#include "run/Jobs.h"

#include <algorithm>
#include <dirent.h>
#include <sys/resource.h>
#include <thread>

namespace
{
int jobsOverride = 0;
int processorsOverride = 0;

// A whole number from 1 to kMaxJobs, or 0.
int ParseJobs(const wxString& text)
{
    long value = 0;
    if (text.empty() || !text.ToLong(&value) || value < 1 || value > kMaxJobs)
        return 0;
    return static_cast<int>(value);
}
} // namespace

int ProcessorCount()
{
    if (processorsOverride > 0)
        return processorsOverride;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void SetProcessorCountOverride(int processors)
{
    processorsOverride = std::max(processors, 0);
}

void SetJobsOverride(int jobs)
{
    jobsOverride = std::clamp(jobs, 0, kMaxJobs);
}

int JobCount(const wxString& setting)
{
    if (jobsOverride > 0)
        return jobsOverride;
    if (const int fromSettings = ParseJobs(wxString(setting).Trim(true).Trim(false)))
        return fromSettings;
    return ProcessorCount();
}

int ToolsTheDescriptorsAllow()
{
    // A running tool's channels (an encoder's or decoder's standard output
    // is its output file), its process descriptor and the launcher's copy
    // of it, its output and the output's folder; one more while it starts,
    // and two more for the pipe from an ffmpeg that feeds it.
    constexpr long kPerTool = 8;
    // The file made ready ahead, the toolkit's own, settings and dialogs.
    constexpr long kSpare = 64;
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMaxJobs + 1;
    long open = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds))
            ++open;
        closedir(fds);
        open -= 3; // ".", ".." and the listing's own
    }
    const long spare = static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - open - kSpare;
    return static_cast<int>(std::clamp(spare / kPerTool, 1L, static_cast<long>(kMaxJobs) + 1));
}
