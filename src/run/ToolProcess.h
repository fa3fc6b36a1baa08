#pragma once

#include <string>
#include <wx/arrstr.h>

// Runs a program to its end with its standard input empty and both output
// channels captured, while the toolkit goes on handling window events.
// Stores what the program wrote on standard output (keepStandardOutput) or
// standard error in output; the other channel is read and dropped so the
// program never blocks on it. args[0] is the program's path, run as it is
// (no search). False when the program could not be started.
bool RunToolProcess(const wxArrayString& args, const wxString& command, bool keepStandardOutput,
                    std::string& output);
