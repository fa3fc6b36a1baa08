#pragma once

#include <wx/string.h>

// How many tools one operation runs at the same time.

// The machine's processors, at least 1, or the count set in their place.
int ProcessorCount();
// A count of processors to go by in place of the machine's; 0 clears it.
void SetProcessorCountOverride(int processors);

// A count given on the command line; it wins over the settings. 0 clears it.
void SetJobsOverride(int jobs);

// The override when there is one, else the settings value "Jobs" when it is
// a whole number from 1 to kMaxJobs, else the number of processor cores.
int JobCount(const wxString& setting);

inline constexpr int kMaxJobs = 256;

// At most how many tools may run at once with the descriptors this process
// may still open: each running tool holds a few, and a run that asks for
// more than there are would see tools fail to start. At least 1, and
// kMaxJobs + 1 when there is room for more than kMaxJobs.
int ToolsTheDescriptorsAllow();
