#pragma once

#include "app/CommandLine.h"

// Runs the line's operation over its files and folders without a window or
// a display, the way the window runs it: the same plan, refusals, warnings
// and rows. The rows go to standard output as they are released, in the
// order given; a one-line progress goes to standard error while it is a
// terminal, and the summary comes last there. Tools are taken as stored in
// ./zendrel.ini, else from PATH; nothing is asked. The settings file is
// written only to remember a tool found on PATH.
//
// Gives the exit status: 0 when every file was done or refused, else 1.
// SIGINT, SIGTERM and SIGHUP stop the run as Escape does; *signal is then
// that signal's number, else 0.
int RunWithoutWindow(const CommandLine& line, int* signal);
