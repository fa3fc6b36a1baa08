#include "base/FileNameBytes.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/Shell.h"
#include "support/TestChild.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unistd.h>

namespace
{
// Names that must reach the tools as they are, and the rows that show them
// under each file name rule (UTF-8, with \xHH for bytes that are no text).
const struct
{
    const char* stem;
    const char* utf8Row;
    const char* latin1Row;
} kNames[] = {
    {"bad\xff", "bad\\xFF", "bad\xc3\xbf"},
    {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\x83\xc2\xa9"},
    {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac", "\xc3\xa6\\x97\xc2\xa5\xc3\xa6\\x9C\xc2\xac"},
    {"caf\xe9", "caf\\xE9", "caf\xc3\xa9"},
};

// The rule the toolkit took from the locale at start.
std::string FileNameEncoding()
{
    const char* encoding = std::getenv("G_FILENAME_ENCODING");
    return encoding ? encoding : "";
}

class FileNamesTest : public FrameFixture
{
protected:
    // Lists the files as the file dialog gives them: each name decoded by
    // the toolkit's rule.
    void ListFiles(const std::vector<std::string>& paths)
    {
        wxArrayString names;
        for (const std::string& path : paths)
            names.Add(FileNameFromBytes(path));
        AddFiles(names);
    }
};
} // namespace

// Protects against a name that is no UTF-8, or a locale whose character set
// is not UTF-8, sending the tools other bytes than the file's: a blank row
// and an encode of "" into ".opus", or "No such file or directory".
TEST_F(FileNamesTest, ToolsGetTheNamesBytesInAnyLocale)
{
    // Run again by the test below in other locales, which must be in force.
    if (const char* expected = std::getenv("ZENDREL_EXPECTED_FILENAME_ENCODING")) {
        ASSERT_EQ(FileNameEncoding(), expected);
    }
    const bool latin1 = FileNameEncoding() == "ISO-8859-1";
    ASSERT_TRUE(latin1 || FileNameEncoding() == "UTF-8") << FileNameEncoding();

    std::vector<std::string> wavs, opus;
    std::vector<std::string> expectedFiles = {"zendrel.ini"};
    for (const auto& name : kNames) {
        wavs.push_back(dir / (std::string(name.stem) + ".wav"));
        opus.push_back(dir / (std::string(name.stem) + ".opus"));
        MakeAudio(wavs.back());
        expectedFiles.push_back(std::string(name.stem) + ".opus");
        expectedFiles.push_back(std::string(name.stem) + ".wav");
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();

    ListFiles(wavs);
    const wxArrayString rows = Rows();
    ASSERT_EQ(rows.size(), std::size(kNames));
    for (const auto& name : kNames) {
        const wxString row = U(dir.Path() + "/" + (latin1 ? name.latin1Row : name.utf8Row) + ".wav");
        EXPECT_NE(rows.Index(row), wxNOT_FOUND) << Utf8(row) << " in " << testing::PrintToString(rows);
    }

    RunOnAll(Control::Encode);
    for (const std::string& file : opus)
        EXPECT_EQ(Shell("opusinfo " + ShellQuote(file) + " >/dev/null 2>&1"), 0) << file;
    EXPECT_FALSE(PathExists(dir / ".opus"));

    // The sources go, so that decoding writes them anew from the Opus files.
    for (const std::string& file : wavs)
        unlink(file.c_str());
    Click(Control::RemoveAll);
    ListFiles(opus);
    RunOnAll(Control::Decode);
    for (const std::string& file : wavs)
        EXPECT_EQ(Shell("soxi " + ShellQuote(file) + " >/dev/null 2>&1"), 0) << file;
    EXPECT_EQ(ListDir(dir.Path()), expectedFiles);
}

TEST(FileNameLocales, ToolsGetTheNamesBytesUnderOtherLocales)
{
    // A Latin-1 locale of our own, made for this test only.
    TempDir locales;
    ASSERT_EQ(Shell("localedef -i fr_FR -f ISO-8859-1 " + ShellQuote(locales / "fr_FR.ISO-8859-1")), 0)
        << "localedef and the locale sources (Debian's locales package) are needed";
    const struct
    {
        std::string locale;
        bool ours;
        const char* rule;
    } cases[] = {
        {"fr_FR.ISO-8859-1", true, "ISO-8859-1"},
        {"C", false, "UTF-8"},
        {"C.UTF-8", false, "UTF-8"},
    };
    for (const auto& c : cases) {
        // The toolkit of this process has set G_FILENAME_ENCODING; the child
        // must take its rule from its own locale.
        std::vector<std::string> env = {"LC_ALL=" + c.locale, "LANG", "LANGUAGE", "G_FILENAME_ENCODING",
                                        "ZENDREL_EXPECTED_FILENAME_ENCODING=" + std::string(c.rule)};
        if (c.ours)
            env.push_back("LOCPATH=" + locales.Path());
        TestChild child("FileNamesTest.ToolsGetTheNamesBytesInAnyLocale", env);
        EXPECT_TRUE(child.Passed()) << c.locale << "\n" << child.Output();
    }
}
