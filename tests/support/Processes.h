#pragma once

// True when the process is gone: never there, ended and reaped, or a
// zombie that another parent (not this process) is about to reap. A zombie
// of this process still counts as there: it has not been reaped.
bool ProcessGone(long pid);
