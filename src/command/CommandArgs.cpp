#include "command/CommandArgs.h"

#include "base/Utf8.h"
#include "command/QuoteArg.h"

CommandArgs* commandArgs = nullptr;

void CommandArgs::SetArg(const wxString& name, CommandMode mode, const wxString& value, ArgValue kind)
{
    Entry entry{name, mode, kind == ArgValue::Quoted ? QuoteArg(value) : value, wxArrayString()};
    if (kind == ArgValue::Split)
        entry.values = SplitCommandLine(value);
    else if (kind == ArgValue::Quoted || !value.empty())
        entry.values.Add(value);
    m_entries[ToUtf8(name)] = std::move(entry);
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
            args << ' ' << entry.name << ' ' << entry.shown << ' ';
    return args;
}

wxArrayString CommandArgs::GetArgList(CommandMode mode) const
{
    wxArrayString args;
    for (const auto& [key, entry] : m_entries) {
        if (entry.mode != mode)
            continue;
        if (!entry.name.empty())
            args.Add(entry.name);
        for (const wxString& value : entry.values)
            args.Add(value);
    }
    return args;
}
