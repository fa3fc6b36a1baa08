/*
 * Checks the search for a tool along a colon-separated path, and the test for a runnable file.
 * Both use small scripts in a temporary folder, next to decoys that have the right name but must
 * be passed over.
 */
#include "command/FindOnPath.h"
#include "command/ToolFile.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(FindOnPath, TheFirstRunnableFileOfTheNameInAnAbsoluteFolder)
{
    TempDir dir;
    // Makes "rel" resolve to a folder with a runnable opusenc, so skipping it proves that relative
    // entries are ignored.
    ScopedCwd cwd(dir.Path());
    // "folder/opusenc" is a directory whose execute bits are set, so permission bits alone would
    // accept it.
    for (const char* folder : {"rel", "plain", "folder", "folder/opusenc", "one", "two"})
        mkdir((dir / folder).c_str(), 0755);
    for (const char* tool : {"rel/opusenc", "one/opusenc", "two/opusenc", "two/opusdec"})
        WriteScript(dir / tool, "exit 0");
    WriteFile(dir / "plain/opusenc", "not runnable");

    const std::string plain = dir / "plain", folder = dir / "folder", one = dir / "one", two = dir / "two";
    const struct
    {
        const char* name;
        std::string path;
        // Empty when nothing is found. In the second row "two/" wins over the later "one", and its
        // trailing slash is not doubled.
        std::string found;
    } cases[] = {
        {"opusenc", one + ":" + two, one + "/opusenc"},
        {"opusenc", "rel::" + plain + ":" + folder + ":" + two + "/:" + one, two + "/opusenc"},
        {"opusdec", one + ":" + two, two + "/opusdec"},
        {"opusinfo", one + ":" + two, ""},
        {"opusenc", "rel:" + plain + ":" + folder, ""},
        {"opusenc", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindOnPath(c.name, U(c.path)), U(c.found)) << c.name << " on " << c.path;
}

// A stored tool path holding a NUL names no tool: the part before the NUL,
// a tool that runs, is not run in its place.
TEST(ToolFile, APathHoldingANulIsNoRunnableFile)
{
    TempDir dir;
    WriteScript(dir / "opusenc", "exit 0");
    const wxString whole = U(dir / "opusenc");
    EXPECT_TRUE(IsRunnableFile(whole));
    EXPECT_FALSE(IsRunnableFile(whole + wxUniChar(0) + "evil"));
    EXPECT_EQ(WhyNotRunnable(whole + wxUniChar(0)), ENOENT);
}
