#pragma once

#include "base/KeyOrder.h"

#include <map>
#include <string>
#include <wx/string.h>

// What a command line is built for.
enum class CommandMode
{
    Info = 1,
    Encode = 2,
    Decode = 3
};

// The option arguments of the encoder and the decoder, as the option
// controls of the window last set them.
class CommandArgs
{
public:
    CommandArgs() = default;
    virtual ~CommandArgs() = default;

    void SetArg(const wxString& name, CommandMode mode, const wxString& value);
    void RemoveArg(const wxString& name);
    // " name value " for every entry of the mode, in name order.
    wxString GetArgs(CommandMode mode) const;

private:
    struct Entry
    {
        wxString name;
        CommandMode mode;
        wxString value;
    };
    // By the UTF-8 of the name, in the order of settings keys.
    std::map<std::string, Entry, KeyLess> m_entries;
};

// The options the window's controls set, made and deleted by the program
// (app/Services.h).
extern CommandArgs* commandArgs;
