#include "support/FrameFixture.h"
#include "support/Shell.h"

#include <map>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/textctrl.h>

namespace
{
// The arguments a stand-in tool got, each ended by a NUL byte in its log.
std::vector<std::string> LoggedArgs(const std::string& log)
{
    std::vector<std::string> args;
    const std::string bytes = ReadFile(log);
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos) {
            args.push_back(bytes.substr(start) + "<no end marker>");
            break;
        }
        args.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

class ToolArgumentsTest : public FrameFixture
{
protected:
    // A stand-in encoder and decoder that log every argument they get, and
    // the file they are handed as standard output.
    void SetUp() override
    {
        FrameFixture::SetUp();
        for (const char* tool : {"enc", "dec"})
            WriteScript(dir / tool, "handed=$(readlink /proc/$$/fd/1); printf '%s\\0' \"$@\" > " +
                                        ShellQuote(dir / (std::string(tool) + ".args")) + "; echo \"$handed\" > " +
                                        ShellQuote(dir / (std::string(tool) + ".out")));
        WriteSettings();
        WriteFile(dir / "a.wav", "stands for audio");
        WriteFile(dir / "b.opus", "stands for audio");
    }

    // The two tools, and no option remembered.
    void WriteSettings()
    {
        WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\nOpusDec = " + (dir / "dec") + "\n");
    }
};

struct Typed
{
    Control box;
    Control field;
    const char* text;
};

// Text typed into the field of the option with that box, the box ticked.
Typed Into(Control box, const char* text)
{
    static const std::map<Control, Control> fields = {
        {Control::BitrateBox, Control::BitrateText}, {Control::ArtistBox, Control::ArtistText},
        {Control::TitleBox, Control::TitleText},     {Control::ExtraBox, Control::ExtraText},
        {Control::RateBox, Control::RateText},       {Control::GainBox, Control::GainText},
    };
    return {box, fields.at(box), text};
}
} // namespace

// Whatever is typed into an option's field reaches the tool as that one
// argument: no space, quote, backslash or line break in it adds arguments,
// joins them, or moves the input and output the tool is given. Only Extra
// is split into arguments, and only within itself.
TEST_F(ToolArgumentsTest, TypedValuesReachTheToolAsTyped)
{
    const struct
    {
        const char* name;
        Control run;
        std::vector<Typed> typed;
        std::vector<std::string> options; // what the tool gets before the input and the output
    } cases[] = {
        // The fields of numbers take only numbers (OptionsTest); the fields
        // of text take anything.
        {"a space", Control::Encode, {Into(Control::ArtistBox, "96 x")}, {"--artist", "96 x"}},
        {"a double quote", Control::Encode, {Into(Control::TitleBox, "9\"")}, {"--title", "9\""}},
        {"a backslash at the end", Control::Encode, {Into(Control::ArtistBox, "96\\")}, {"--artist", "96\\"}},
        {"a value that starts with a dash", Control::Encode, {Into(Control::ArtistBox, "-6")}, {"--artist", "-6"}},
        {"quotes that would close and reopen a tag",
         Control::Encode,
         {Into(Control::ArtistBox, "x\" \"--bitrate\" \"6")},
         {"--artist", "x\" \"--bitrate\" \"6"}},
        {"a tag that ends in a backslash before another option",
         Control::Encode,
         {Into(Control::TitleBox, "t\\"), Into(Control::BitrateBox, "64")},
         {"--bitrate", "64", "--title", "t\\"}},
        {"a tag that starts with a dash",
         Control::Encode,
         {Into(Control::ArtistBox, "--bitrate 6")},
         {"--artist", "--bitrate 6"}},
        {"a line break", Control::Encode, {Into(Control::TitleBox, "1\n--x")}, {"--title", "1\n--x"}},
        {"spaces and quotes in a tag",
         Control::Encode,
         {Into(Control::ArtistBox, "44100 \"--x")},
         {"--artist", "44100 \"--x"}},
        {"a number for the decoder", Control::Decode, {Into(Control::GainBox, "-6.5")}, {"--gain", "-6.5"}},
        {"Extra is split into arguments",
         Control::Encode,
         {Into(Control::ExtraBox, "--comment 'a b' --x")},
         {"--comment", "a b", "--x"}},
        {"an open quote in Extra ends with Extra",
         Control::Encode,
         {Into(Control::ExtraBox, "--comment \"a b"), Into(Control::BitrateBox, "8")},
         {"--comment", "a b", "--bitrate", "8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool encode = c.run == Control::Encode;
        const std::string input = dir / (encode ? "a.wav" : "b.opus");
        const std::string output = dir / (encode ? "a.opus" : "b.wav");
        const std::string log = dir / (encode ? "enc.args" : "dec.args");
        unlink(log.c_str());
        WriteSettings();
        OpenFrame();
        AddFiles(Strings({U(input)}));
        for (const Typed& typed : c.typed) {
            SetChecked(typed.box, true);
            Type(typed.field, U(typed.text));
            ASSERT_EQ(Find<wxTextCtrl>(typed.field)->GetValue(), U(typed.text)) << "the field holds what was typed";
        }
        Click(Control::SelectAll);
        Click(c.run);

        // Then what the program adds, the input, and the output as the
        // tool's standard output.
        std::vector<std::string> expected = c.options;
        if (!encode)
            expected.push_back("--force-wav");
        expected.push_back("--");
        expected.push_back(input);
        expected.push_back("-");
        const std::vector<std::string> args = LoggedArgs(log);
        EXPECT_EQ(args, expected);
        EXPECT_EQ(ReadFile(dir / (encode ? "enc.out" : "dec.out")), output + "\n") << "the output the run claimed";
        CloseFrame();
    }
}
