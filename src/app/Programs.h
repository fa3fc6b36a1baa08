#pragma once

#include <string>

// The program is three files. "zendrel" itself only chooses which of the
// other two to start in its place, so that a run without a window never
// loads the GUI toolkit:
// - "zendrel-batch", on the toolkit's base library alone: --help, --version,
//   refusals and --encode, --decode and --info;
// - "zendrel-window", the window (it answers every command line too).
// In a build tree they lie beside "zendrel"; installed, in the folder of
// ZENDREL_PROGRAMS_FROM_BIN relative to it. No C++ library or toolkit is
// used here: the launcher must stay cheap to start.
inline const char kBatchProgram[] = "zendrel-batch";
inline const char kWindowProgram[] = "zendrel-window";

// Whether the arguments after the program's name open the window without a
// doubt: none of them before "--" is an option. Anything else goes to the
// batch program, which starts the window itself for a line that opens it.
bool SurelyOpensWindow(int argc, char** argv);

// Replaces this process by the program of that name, found beside this
// program's own file or in the installed folder, with the same arguments
// (argv[0] included: the window keeps its name). Returns only when that
// fails, after saying why on standard error; the status to exit with is
// then 127.
int StartInstead(const char* name, char** argv);
