#include "command/CommandArgs.h"

void CommandArgs::SetArg(const wxString& name, CommandMode mode, const wxString& value)
{
    m_entries[name] = Entry{mode, value};
}

void CommandArgs::RemoveArg(const wxString& name)
{
    m_entries.erase(name);
}

wxString CommandArgs::GetArgs(CommandMode mode) const
{
    wxString args;
    for (const auto& [name, entry] : m_entries)
        if (entry.mode == mode)
            args << ' ' << name << ' ' << entry.value << ' ';
    return args;
}
