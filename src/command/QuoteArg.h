#pragma once

#include <wx/string.h>

#include <wx/arrstr.h>

// Puts one argument between double quotes for showing it in a command line
// that reads back into the same arguments: a line is read by shell-like
// rules in which a backslash escapes the next character even inside double
// quotes, so every backslash and double quote gets one in front. Tools are
// given their arguments as a list (ToolCommand), never as a line.
wxString QuoteArg(const wxString& text);

// One argument as a command line shows it: as it is when the splitting rules
// read it back unchanged, else quoted (QuoteArg). So an argument holding a
// space, a quote, a backslash or a control character, or none at all, shows
// as one quoted word.
wxString ShownArg(const wxString& text);

// Splits text into arguments by those rules, the way the toolkit splits a
// command line: for the Extra option, whose text stands for arguments.
wxArrayString SplitCommandLine(const wxString& command);
