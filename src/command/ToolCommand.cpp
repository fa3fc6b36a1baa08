#include "command/ToolCommand.h"

#include "command/QuoteArg.h"

wxArrayString ToolCommand::Args() const
{
    wxArrayString args = options;
    for (const wxString& file : files)
        args.Add(file);
    return args;
}

wxString ToolCommand::Text() const
{
    if (program.empty() && files.empty())
        return wxString();
    wxString text = QuoteArg(program);
    if (optionsText)
        text << ' ' << *optionsText;
    for (const wxString& file : files)
        text << ' ' << QuoteArg(file);
    return text;
}
