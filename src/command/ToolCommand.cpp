#include "command/ToolCommand.h"

#include "command/QuoteArg.h"

namespace
{
// The operand by which a tool names its standard output.
const wxString kStandardOutput = wxS("-");
} // namespace

wxArrayString ToolCommand::Args() const
{
    wxArrayString args = options;
    for (const wxString& own : ownOptions)
        args.Add(own);
    for (const wxString& file : files)
        args.Add(file);
    if (!output.empty())
        args.Add(kStandardOutput);
    return args;
}

wxString ToolCommand::Text() const
{
    if (program.empty() && files.empty())
        return wxString();
    wxString text = QuoteArg(program);
    if (optionsText)
        text << ' ' << *optionsText;
    for (const wxString& own : ownOptions)
        text << ' ' << ShownArg(own);
    for (const wxString& file : files)
        text << ' ' << QuoteArg(file);
    if (!output.empty())
        text << ' ' << kStandardOutput << wxS(" > ") << QuoteArg(output);
    return text;
}
