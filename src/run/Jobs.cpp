#include "run/Jobs.h"

#include <algorithm>
#include <thread>

namespace
{
int jobsOverride = 0;

// A whole number from 1 to kMaxJobs, or 0.
int ParseJobs(const wxString& text)
{
    long value = 0;
    if (text.empty() || !text.ToLong(&value) || value < 1 || value > kMaxJobs)
        return 0;
    return static_cast<int>(value);
}
} // namespace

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
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
