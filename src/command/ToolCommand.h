#pragma once

#include <optional>
#include <wx/arrstr.h>
#include <wx/string.h>

// A program that decodes the input for the tool: its standard output is the
// tool's standard input, and the tool reads "-" in place of the file.
struct Decoder
{
    wxString program;     // run as it is
    wxArrayString before; // the options before the input
    wxString input;       // the file it reads
    wxArrayString after;  // what follows it, up to the output "-"

    // What follows the program.
    wxArrayString Args() const;
};

// One run of an outside tool: the program and the arguments it gets, each
// exactly as it is to arrive. Nothing joins them into one line that is split
// again; the line a row shows is made from them, for reading only.
struct ToolCommand
{
    wxString program;      // the tool's path, run as it is
    wxArrayString options; // the option arguments
    // What the program itself adds after the options: an option the output
    // needs ("--force-wav"), then "--", after which the tool takes nothing
    // as an option, so that the files stay its file operands.
    wxArrayString ownOptions;
    wxArrayString files; // the input
    // The output of an Encode or Decode, made by the program and handed to
    // the tool open, as its standard output ("-" is its output operand), so
    // that it writes into that very file whatever becomes of the name. Empty
    // for Info.
    wxString output;
    // The options as the window's argument field shows them
    // (CommandArgs::GetArgs), which a row shows in their place; none for
    // Info, which takes no options.
    std::optional<wxString> optionsText;
    // The program that feeds the tool, for an input the tool cannot read;
    // none when the tool reads its file itself. The two run joined by a
    // pipe, as one.
    std::optional<Decoder> decoder;

    // What follows the program: the options, the program's own, the files,
    // and "-" when there is an output.
    wxArrayString Args() const;
    // The command as a row shows it, as a shell would read it: the program
    // and each file quoted (QuoteArg), the options as the argument field
    // shows them, and the output as the tool's standard output,
    // `- > "out.opus"`. A decoder comes first, as a shell pipeline shows
    // it: `"ffmpeg" … -i "in.mp3" … - | "opusenc" … -- - - > "out.opus"`.
    // Empty for a command with neither a program nor a file.
    wxString Text() const;
    // The same command for pasting into a POSIX shell, which reads it back
    // into exactly these arguments: every word that is not plain is put
    // between single quotes, so that no $, ` or line break in a name is
    // taken as the shell's own. Empty as Text is.
    wxString ShellText() const;
};
