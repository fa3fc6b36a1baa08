#pragma once

#include <wx/string.h>

// How many tools one operation runs at the same time.

// A count given on the command line; it wins over the settings. 0 clears it.
void SetJobsOverride(int jobs);

// The override when there is one, else the settings value "Jobs" when it is
// a whole number from 1 to kMaxJobs, else the number of processor cores.
int JobCount(const wxString& setting);

inline constexpr int kMaxJobs = 256;
