#pragma once

#include "base/KeyOrder.h"

#include <map>
#include <string>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// What a command is built for.
enum class CommandMode
{
    Info = 1,
    Encode = 2,
    Decode = 3
};

// How an option's value becomes the tool's arguments, and how the argument
// text shows it.
enum class ArgValue
{
    Plain,  // one argument, none when empty; shown as it is, or quoted when it must be (ShownArg)
    Quoted, // one argument, even when empty; shown quoted (QuoteArg): free text such as a tag
    Split   // the arguments the shell's rules make of it, each shown by ShownArg: the Extra field
};

// The option arguments of the encoder and the decoder, as the option
// controls of the window last set them.
class CommandArgs
{
public:
    CommandArgs() = default;
    virtual ~CommandArgs() = default;

    // An empty name adds no argument of its own. A Split value is split here,
    // once, and on its own: nothing in it reaches beyond it.
    void SetArg(const wxString& name, CommandMode mode, const wxString& value, ArgValue kind = ArgValue::Plain);
    void RemoveArg(const wxString& name);
    // " name value " for every entry of the mode, in name order: what the
    // window's argument field shows, and a command row in the options' place.
    wxString GetArgs(CommandMode mode) const;
    // The arguments the tool gets for the entries of the mode, in the same
    // order: each name, then its value's arguments.
    wxArrayString GetArgList(CommandMode mode) const;
    // The same arguments, entry by entry.
    std::vector<wxArrayString> GetArgGroups(CommandMode mode) const;

private:
    struct Entry
    {
        wxString name;
        CommandMode mode;
        wxString shown;       // the value as GetArgs shows it
        wxArrayString values; // the value's arguments
    };
    // By the UTF-8 of the name, in the order of settings keys.
    std::map<std::string, Entry, KeyLess> m_entries;
};

// The options the window's controls set (app/Services.h).
extern CommandArgs* commandArgs;
