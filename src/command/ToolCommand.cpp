#include "command/ToolCommand.h"

#include "command/QuoteArg.h"

namespace
{
// The operand by which a tool names its standard output, or its standard
// input in place of a file.
const wxString kStandardOutput = wxS("-");
} // namespace

wxArrayString Decoder::Args() const
{
    wxArrayString args = before;
    args.Add(input);
    for (const wxString& arg : after)
        args.Add(arg);
    return args;
}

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
    wxString text;
    if (decoder) {
        text << QuoteArg(decoder->program);
        for (const wxString& arg : decoder->before)
            text << ' ' << ShownArg(arg);
        text << ' ' << QuoteArg(decoder->input);
        for (const wxString& arg : decoder->after)
            text << ' ' << ShownArg(arg);
        text << wxS(" | ");
    }
    text << QuoteArg(program);
    if (optionsText)
        text << ' ' << *optionsText;
    for (const wxString& own : ownOptions)
        text << ' ' << ShownArg(own);
    for (const wxString& file : files)
        // The decoder's output, which is no file.
        text << ' ' << (decoder && file == kStandardOutput ? file : QuoteArg(file));
    if (!output.empty())
        text << ' ' << kStandardOutput << wxS(" > ") << QuoteArg(output);
    return text;
}
