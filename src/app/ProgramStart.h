#pragma once

#include "app/CommandLine.h"

// What both programs do first: makes what the process inherited sound (see
// app/InheritedState.h), sets up the language, and reads the command line.
// Runs before the toolkit starts, so that --help, --version and refusals
// need no display.
CommandLine StartProgram(int argc, char** argv);

// Ends the process as the signal's default action would end it, when a
// signal (not 0) ended the program's work.
void EndBySignal(int signal);

// Runs a line without a window on the console event loop, to its end, and
// gives the exit status. Ended by a signal, the process ends by it here as
// that signal's default action would end it.
int RunBatchToTheEnd(const CommandLine& line, char* programName);
