#include "command/ToolCommand.h"

#include "command/QuoteArg.h"

#include <algorithm>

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

namespace
{
// A word as a POSIX shell reads it back: plain words as they are, others
// between single quotes, inside which only a single quote needs care.
wxString ShellWord(const wxString& word)
{
    const auto plain = [](wxUniChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               wxString(wxS("-_./:=+,%@")).Find(c) != wxNOT_FOUND;
    };
    if (!word.empty() && std::all_of(word.begin(), word.end(), plain))
        return word;
    wxString quoted = wxS("'");
    for (wxUniChar c : word) {
        if (c == '\'')
            quoted << wxS("'\\''");
        else
            quoted << c;
    }
    return quoted << '\'';
}
} // namespace

wxString ToolCommand::ShellText() const
{
    if (program.empty() && files.empty())
        return wxString();
    wxString text;
    if (decoder) {
        text << ShellWord(decoder->program);
        for (const wxString& arg : decoder->Args())
            text << ' ' << ShellWord(arg);
        text << wxS(" | ");
    }
    text << ShellWord(program);
    for (const wxString& arg : Args())
        text << ' ' << ShellWord(arg);
    if (!output.empty())
        text << wxS(" > ") << ShellWord(output);
    return text;
}
