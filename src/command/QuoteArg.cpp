/*
 * Turns arguments into quoted or plain command-line words, and splits a line back into arguments
 * by the toolkit's Unix rules.
 */
#include "command/QuoteArg.h"

#include <wx/cmdline.h>

wxString QuoteArg(const wxString& text)
{
    wxString quoted;
    quoted.reserve(text.length() + 2);
    quoted << '"';
    for (const wxUniChar c : text) {
        if (c == '\\' || c == '"')
            quoted << '\\';
        quoted << c;
    }
    quoted << '"';
    return quoted;
}

wxString ShownArg(const wxString& text)
{
    // Empty text shows as "", since a bare empty word would vanish when split.
    bool plain = !text.empty();
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        // 0x20 is the space, so a\b shows as "a\\b".
        plain = plain && code > 0x20 && code != 0x7F && c != '"' && c != '\'' && c != '\\';
    }
    return plain ? text : QuoteArg(text);
}

wxArrayString SplitCommandLine(const wxString& command)
{
    // The DOS rules would leave QuoteArg's doubled backslashes doubled.
    return wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
}
