#pragma once

#include <optional>
#include <wx/arrstr.h>
#include <wx/string.h>

// One run of an outside tool: the program and the arguments it gets, each
// exactly as it is to arrive. Nothing joins them into one line that is split
// again; the line a row shows is made from them, for reading only.
struct ToolCommand
{
    wxString program;      // the tool's path, run as it is
    wxArrayString options; // the option arguments
    wxArrayString files;   // the input and, for Encode and Decode, the output
    // The options as the window's argument field shows them
    // (CommandArgs::GetArgs), which a row shows in their place; none for
    // Info, which takes no options.
    std::optional<wxString> optionsText;

    // What follows the program: the options, then the files.
    wxArrayString Args() const;
    // The command as a row shows it: the program and each file quoted
    // (QuoteArg), the options as the argument field shows them. Empty for a
    // command with neither a program nor a file.
    wxString Text() const;
};
