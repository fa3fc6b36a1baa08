#include "command/CommandArgs.h"

#include "base/Utf8.h"

CommandArgs* commandArgs = nullptr;

void CommandArgs::SetArg(const wxString& name, CommandMode mode, const wxString& value)
{
    m_entries[ToUtf8(name)] = Entry{name, mode, value};
}

void CommandArgs::RemoveArg(const wxString& name)
{
    m_entries.erase(ToUtf8(name));
}

wxString CommandArgs::GetArgs(CommandMode mode) const
{
    wxString args;
    for (const auto& [key, entry] : m_entries)
        if (entry.mode == mode)
            args << ' ' << entry.name << ' ' << entry.value << ' ';
    return args;
}
