/*
 * Turns each option's value into arguments and display text once, when it is set, and keeps both
 * in one entry per name. Setting a name again replaces its entry, even one of another mode. The
 * readers filter by mode: GetArgGroups builds the lists, GetArgList flattens them, and GetArgs
 * joins the display texts.
 */
#include "command/CommandArgs.h"

#include "base/Utf8.h"
#include "command/QuoteArg.h"

void CommandArgs::SetArg(const wxString& name, CommandMode mode, const wxString& value, ArgValue kind)
{
    Entry entry{name, mode, wxString(), wxArrayString()};
    switch (kind) {
    // An empty value leaves no argument, so the name goes out alone, as "--no-dither" does.
    case ArgValue::Plain:
        if (!value.empty()) {
            entry.values.Add(value);
            entry.shown = ShownArg(value);
        }
        break;
    case ArgValue::Quoted:
        entry.values.Add(value);
        entry.shown = QuoteArg(value);
        break;
    case ArgValue::Split:
        // Shown as the tool gets it: each argument one word.
        entry.values = SplitCommandLine(value);
        for (const wxString& arg : entry.values)
            entry.shown << (entry.shown.empty() ? wxS("") : wxS(" ")) << ShownArg(arg);
        break;
    }
    m_entries[ToUtf8(name)] = std::move(entry);
}

void CommandArgs::RemoveArg(const wxString& name)
{
    m_entries.erase(ToUtf8(name));
}

wxString CommandArgs::GetArgs(CommandMode mode) const
{
    wxString args;
    // An empty name still leaves its blanks: the text "-x" is then shown as two spaces, "-x" and a
    // space.
    for (const auto& [key, entry] : m_entries)
        if (entry.mode == mode)
            args << ' ' << entry.name << ' ' << entry.shown << ' ';
    return args;
}

wxArrayString CommandArgs::GetArgList(CommandMode mode) const
{
    wxArrayString args;
    for (const wxArrayString& group : GetArgGroups(mode))
        for (const wxString& arg : group)
            args.Add(arg);
    return args;
}

std::vector<wxArrayString> CommandArgs::GetArgGroups(CommandMode mode) const
{
    std::vector<wxArrayString> groups;
    for (const auto& [key, entry] : m_entries) {
        if (entry.mode != mode)
            continue;
        // An entry with neither name nor values still gives an empty group, which vanishes in
        // GetArgList.
        groups.emplace_back();
        if (!entry.name.empty())
            groups.back().Add(entry.name);
        for (const wxString& value : entry.values)
            groups.back().Add(value);
    }
    return groups;
}
