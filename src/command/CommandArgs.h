#pragma once

#include "app/CodeUnitLess.h"

#include <map>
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
        CommandMode mode;
        wxString value;
    };
    std::map<wxString, Entry, CodeUnitLess> m_entries;
};
