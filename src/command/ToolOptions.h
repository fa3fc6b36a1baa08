#pragma once

#include "command/CommandArgs.h"

#include <wx/string.h>

// What the tools' own option parsers make of the options: each tool reads
// its long options the way getopt_long does, a unique start of a name
// standing for the whole name.

// An option word of the mode's options that would take the word after its
// own entry as its value ("--save-range" at the end of the Extra text takes
// the next option, or the input): empty when there is none. Each entry's
// arguments (CommandArgs::GetArgGroups) are read as the tool reads them.
wxString OptionWantingValue(CommandMode mode, const CommandArgs& args);

// An option word of the mode's options with which the tool only prints its
// own text (--help, --version, -V, or a start of such a name): that text would
// be the output. Empty when there is none.
wxString OptionThatOnlyPrints(CommandMode mode, const CommandArgs& args);

// True when the mode's options give the long option name (without "--"),
// as the tool reads them: by its name, a start of it that stands for it
// alone, or either with "=" and its value.
bool GivesOption(CommandMode mode, const CommandArgs& args, const char* name);
