#pragma once

#include <wx/string.h>

// Puts one argument between double quotes so that it reaches the tool
// exactly: on Unix the command line is split by shell-like rules in which a
// backslash escapes the next character even inside double quotes, so every
// backslash and double quote gets one in front. Windows paths hold no double
// quotes and its splitting keeps backslashes, so there the text is only
// enclosed.
wxString QuoteArg(const wxString& text);

#include <wx/arrstr.h>

// Splits a command line into its arguments the way the toolkit does before
// it starts the program.
wxArrayString SplitCommandLine(const wxString& command);
