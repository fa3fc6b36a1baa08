#pragma once

#include <string>

// Runs a shell command line and gives its exit status (-1 when it did not
// exit).
int Shell(const std::string& command);

// Quotes a text as one word for the shell.
std::string ShellQuote(const std::string& text);
