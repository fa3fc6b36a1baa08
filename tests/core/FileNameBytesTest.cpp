#include "base/FileNameBytes.h"
#include "command/BuildCommand.h"
#include "command/QuoteArg.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

namespace
{
// The file name rule the GTK port installs at start for a character set,
// in force for as long as this lives.
class FileNameRule
{
public:
    explicit FileNameRule(const char* charset) : m_old(wxConvFileName), m_rule(charset) { wxConvFileName = &m_rule; }
    ~FileNameRule() { wxConvFileName = m_old; }

private:
    wxMBConv* m_old;
    wxConvBrokenFileNames m_rule;
};

const char* const kCharsets[] = {"UTF-8", "ISO-8859-1", "EUC-JP"};

std::vector<std::string> OddNames()
{
    std::vector<std::string> names = {
        "bad\xff.wav",
        "caf\xc3\xa9.wav",              // UTF-8
        "caf\xe9.wav",                  // Latin-1
        "\xe6\x97\xa5\xe6\x9c\xac.wav", // UTF-8 CJK
        "\xc6\xfc\xcb\xdc.wav",         // EUC-JP CJK
        "\xed\xa0\x80surrogate",        // an encoded lone surrogate
        "\xf4\x80\x83\xbf",             // valid UTF-8 of U+1000FF, where the rule keeps bytes
        "cut\xc3",                      // a sequence cut short
        "new\nline\ttab",
        "plain.wav",
    };
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    names.push_back(everyByte);
    return names;
}
} // namespace

// Protects against a name that is no text in the rule's character set being
// lost (an empty path) or changed on its way to the system.
TEST(FileNameBytes, EveryNameComesBackAsItsBytes)
{
    for (const char* charset : kCharsets) {
        FileNameRule rule(charset);
        for (const std::string& bytes : OddNames()) {
            const wxString name = FileNameFromBytes(bytes);
            EXPECT_FALSE(name.empty()) << charset << " " << bytes;
            EXPECT_EQ(FileNameBytes(name), bytes) << charset << " " << bytes;
        }
    }
}

// The conversion is the toolkit's own where it succeeds: what the file
// dialog and dropped files give is understood the same way.
TEST(FileNameBytes, NamesFollowTheToolkitsRule)
{
    const struct
    {
        const char* charset;
        std::string bytes;
        wxString name;
    } cases[] = {
        {"UTF-8", "caf\xc3\xa9", wxString::FromUTF8("caf\xc3\xa9")},
        {"ISO-8859-1", "caf\xc3\xa9", wxString::FromUTF8("caf\xc3\x83\xc2\xa9")},
        {"ISO-8859-1", "caf\xe9", wxString::FromUTF8("caf\xc3\xa9")},
        {"EUC-JP", "\xc6\xfc\xcb\xdc", wxString::FromUTF8("\xe6\x97\xa5\xe6\x9c\xac")},
    };
    for (const auto& c : cases) {
        FileNameRule rule(c.charset);
        EXPECT_EQ(FileNameFromBytes(c.bytes), c.name) << c.charset;
        const wxString fromDialog = wxConvFileName->cMB2WX(c.bytes.c_str());
        EXPECT_EQ(FileNameFromBytes(c.bytes), fromDialog) << c.charset;
    }
}

// Protects against text that the rule cannot encode (a name typed, or read
// from UTF-8 text, under a narrower character set) becoming an empty name.
TEST(FileNameBytes, TextTheRuleCannotEncodeIsWrittenInUtf8)
{
    const struct
    {
        const char* charset;
        wxString name;
        std::string bytes;
    } cases[] = {
        {"ISO-8859-1", wxString::FromUTF8("caf\xc3\xa9"), "caf\xe9"},
        {"ISO-8859-1", wxString::FromUTF8("\xe6\x97\xa5\xe6\x9c\xac"), "\xe6\x97\xa5\xe6\x9c\xac"},
        {"UTF-8", wxString::FromUTF8("caf\xc3\xa9"), "caf\xc3\xa9"},
        {"EUC-JP", wxString::FromUTF8("\xe6\x97\xa5\xf0\x9f\x8e\xb5"), "\xc6\xfc\xf0\x9f\x8e\xb5"},
    };
    for (const auto& c : cases) {
        FileNameRule rule(c.charset);
        EXPECT_EQ(FileNameBytes(c.name), c.bytes) << c.charset;
    }
}

// Protects against rows that are blank, cut by a line break, reordered by
// a direction mark, or that hide a byte.
TEST(FileNameBytes, RowsShowEveryByte)
{
    const struct
    {
        const char* charset;
        std::string bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"UTF-8", "bad\xff.wav", "bad\\xFF.wav"},
        {"UTF-8", "caf\xc3\xa9.wav", "caf\xc3\xa9.wav"},
        {"UTF-8", "\xe6\x97\xa5\xe6\x9c\xac.wav", "\xe6\x97\xa5\xe6\x9c\xac.wav"},
        {"UTF-8", "new\nline\ttab\x7f", "new\\x0Aline\\x09tab\\x7F"},
        {"UTF-8", "c1\xc2\x85", "c1\\xC2\\x85"},
        {"UTF-8", "\xed\xa0\x80x", "\\xED\\xA0\\x80x"},
        {"UTF-8", "\xe2\x80\xaegnp.wav", "\\xE2\\x80\\xAEgnp.wav"},
        {"UTF-8", "\xf4\x80\x83\xbf", "\\xF4\\x80\\x83\\xBF"},
        {"ISO-8859-1", "bad\xff.wav", "bad\xc3\xbf.wav"},
        {"ISO-8859-1", "caf\xc3\xa9.wav", "caf\xc3\x83\xc2\xa9.wav"},
        {"ISO-8859-1", "\xe6\x97\xa5\xe6\x9c\xac.wav", "\xc3\xa6\\x97\xc2\xa5\xc3\xa6\\x9C\xc2\xac.wav"},
        {"EUC-JP", "\xc6\xfc\xcb\xdc\xff.wav", "\xe6\x97\xa5\xe6\x9c\xac\\xFF.wav"},
    };
    for (const auto& c : cases) {
        FileNameRule rule(c.charset);
        EXPECT_EQ(DisplayFileName(FileNameFromBytes(c.bytes)), wxString::FromUTF8(c.shown))
            << c.charset << " " << c.shown;
    }
    for (const char* charset : kCharsets) {
        FileNameRule rule(charset);
        for (int b = 1; b < 256; ++b) {
            const wxString shown = DisplayFileName(FileNameFromBytes(std::string(1, static_cast<char>(b))));
            EXPECT_FALSE(shown.empty()) << charset << " byte " << b;
            EXPECT_FALSE(shown.utf8_str().length() == 0) << charset << " byte " << b;
        }
    }
}

// Protects against the output name or the tool's arguments changing the
// bytes of the input name.
TEST(FileNameBytes, NamesSurviveTheOutputNameAndTheCommand)
{
    TempDir dir;
    const IniHandler settings;
    const CommandArgs options;
    const BuildCommand build(settings, options);
    for (const char* charset : kCharsets) {
        FileNameRule rule(charset);
        for (const std::string& stem : OddNames()) {
            if (stem.find('\n') != std::string::npos || stem.find('/') != std::string::npos)
                continue;
            const std::string input = dir / (stem + ".wav");
            const wxString path = FileNameFromBytes(input);
            EXPECT_EQ(FileNameBytes(BuildCommand::OutputPath(CommandMode::Encode, path)), dir / (stem + ".opus"))
                << charset;
            EXPECT_EQ(FileNameBytes(BuildCommand::OutputPath(CommandMode::Decode, path)), dir / (stem + ".wav"))
                << charset;
            const wxString output = BuildCommand::OutputPath(CommandMode::Encode, path);
            const ToolCommand command = build.Build(FileType::Wav, CommandMode::Encode, path, output);
            const wxArrayString args = command.Args();
            ASSERT_EQ(args.size(), 3u) << charset << " " << stem;
            EXPECT_EQ(FileNameBytes(args[1]), input) << charset;
            EXPECT_EQ(FileNameBytes(command.output), dir / (stem + ".opus")) << charset;
            // What a row shows reads back into the input's bytes.
            const wxArrayString shown = SplitCommandLine(QuoteArg("/usr/bin/opusenc") + "  " + QuoteArg(path));
            ASSERT_EQ(shown.size(), 2u) << charset << " " << stem;
            EXPECT_EQ(FileNameBytes(shown[1]), input) << charset;
        }
    }
}

// Protects against a listed file with an odd name being taken as unreadable
// or listed under other bytes.
TEST(FileNameBytes, TheFileListKeepsOddNames)
{
    TempDir dir;
    for (const char* charset : kCharsets) {
        FileNameRule rule(charset);
        FileList list;
        std::vector<std::string> files;
        for (const std::string& stem : {std::string("bad\xff"), std::string("caf\xc3\xa9"), std::string("caf\xe9"),
                                        std::string("\xe6\x97\xa5\xe6\x9c\xac")}) {
            files.push_back(dir / (stem + ".wav"));
            WriteFile(files.back(), "data");
            list.AddFile(FileNameFromBytes(files.back()));
        }
        ASSERT_EQ(list.GetCount(), files.size()) << charset;
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(list.GetType(static_cast<int>(i)), FileType::Wav) << charset << " " << files[i];
            EXPECT_EQ(FileNameBytes(list.GetPath(static_cast<int>(i))), files[i]) << charset;
        }
    }
}
