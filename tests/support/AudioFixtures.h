#pragma once

#include <string>

// Makes a short real audio file with sox (WAV or AIFF by the name's
// extension) or, for an .opus name, with opusenc. Fails the test when the
// tool fails.
void MakeAudio(const std::string& path);

// Runs a shell command line and gives its exit status.
int Shell(const std::string& command);

// Quotes a path for the shell.
std::string ShellQuote(const std::string& text);
