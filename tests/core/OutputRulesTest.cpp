#include "base/SettingsKeys.h"
#include "command/OutputRules.h"
#include "settings/IniHandler.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(OutputRules, CommonFolderIsTheDeepestOneHoldingEveryPath)
{
    const struct
    {
        std::vector<wxString> paths;
        const char* common;
    } cases[] = {
        {{}, ""},
        {{"/m/a/x.wav"}, "/m/a"},
        {{"/m/a/x.wav", "/m/a/b/y.wav"}, "/m/a"},
        {{"/m/a/x.wav", "/m/b/y.wav"}, "/m"},
        {{"/m/ab/x.wav", "/m/a/y.wav"}, "/m"}, // by whole names, not by letters
        {{"/m/a/../b/x.wav", "/m/b/c/y.wav"}, "/m/b"},
        {{"/m/x.wav", "/n/y.wav"}, "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonFolder(c.paths), c.common) << testing::PrintToString(c.paths);
}

TEST(OutputRules, PlaceOutputPutsTheOutputWhereTheRulesSay)
{
    const struct
    {
        const char* folder;
        bool keep;
        const char* root;
        const char* beside;
        const char* placed;
    } cases[] = {
        {"", false, "/m", "/m/a/x.opus", "/m/a/x.opus"},
        {"", true, "/m", "/m/a/x.opus", "/m/a/x.opus"},
        {"/out", false, "/m", "/m/a/x.opus", "/out/x.opus"},
        {"/out/", false, "/m", "/m/a/x.opus", "/out/x.opus"},
        {"/out", true, "/m", "/m/a/b/x.opus", "/out/a/b/x.opus"},
        {"/out", true, "/m/a/b", "/m/a/b/x.opus", "/out/x.opus"},
        {"/out", true, "/", "/m/x.opus", "/out/m/x.opus"},
        {"/o/./p/../q", false, "/m", "/m/x.opus", "/o/q/x.opus"},
    };
    for (const auto& c : cases) {
        OutputRules rules;
        rules.folder = c.folder;
        rules.keepSubfolders = c.keep;
        EXPECT_EQ(PlaceOutput(c.beside, rules, c.root), c.placed) << c.folder << " " << c.beside;
    }
}

TEST(OutputRules, NumberedOutputNumbersTheNameBeforeItsExtension)
{
    EXPECT_EQ(NumberedOutput("/m/x.opus", 1), "/m/x (1).opus");
    EXPECT_EQ(NumberedOutput("/m/a.b.wav", 12), "/m/a.b (12).wav");
    EXPECT_EQ(NumberedOutput("/m/x (1).opus", 2), "/m/x (1) (2).opus");
}

// The rules at their defaults leave no key; a changed rule is one key, and
// going back to the default removes it. Values the program never writes
// read as the default.
TEST(OutputRules, SettingsHoldOnlyRulesAwayFromTheirDefaults)
{
    TempDir dir;
    const std::string file = dir / "zendrel.ini";
    WriteFile(file, "Jobs = 2\r\n");
    IniHandler settings;
    settings.Load(U(file));
    OutputRules().Store(settings);
    settings.Save(U(file));
    EXPECT_EQ(ReadFile(file), "Jobs = 2\r\n");

    OutputRules rules;
    rules.folder = "/out";
    rules.keepSubfolders = true;
    rules.ifExists = IfExists::Number;
    rules.Store(settings);
    settings.Save(U(file));
    EXPECT_EQ(ReadFile(file), "IfOutputExists = number\r\nJobs = 2\r\nKeepSubfolders = 1\r\nOutputFolder = /out\r\n");
    IniHandler reread;
    reread.Load(U(file));
    EXPECT_TRUE(OutputRules::FromSettings(reread) == rules);

    OutputRules().Store(reread);
    reread.Save(U(file));
    EXPECT_EQ(ReadFile(file), "Jobs = 2\r\n");

    WriteFile(file, "IfOutputExists = overwrite\r\nKeepSubfolders = yes\r\n");
    IniHandler odd;
    odd.Load(U(file));
    EXPECT_TRUE(OutputRules::FromSettings(odd) == OutputRules());
}

// Protects against a value the window does not know being dropped or
// replaced at the next save when the person left that choice alone: it
// reads as the default, goes back as it was read, and is replaced only by a
// choice the person changed.
TEST(OutputRules, AnUnknownValueStaysUntilItsChoiceIsChanged)
{
    const std::string unknown = "IfOutputExists = overwrite\r\nKeepSubfolders = yes\r\nZzz = 1\r\n";
    const struct
    {
        const char* change;
        std::function<void(OutputRules&)> apply;
        std::string saved;
    } cases[] = {
        {"none", [](OutputRules&) {}, unknown},
        {"a folder chosen", [](OutputRules& r) { r.folder = "/out"; },
         "IfOutputExists = overwrite\r\nKeepSubfolders = yes\r\nOutputFolder = /out\r\nZzz = 1\r\n"},
        {"Keep subfolders ticked", [](OutputRules& r) { r.keepSubfolders = true; },
         "IfOutputExists = overwrite\r\nKeepSubfolders = 1\r\nZzz = 1\r\n"},
        {"Number picked", [](OutputRules& r) { r.ifExists = IfExists::Number; },
         "IfOutputExists = number\r\nKeepSubfolders = yes\r\nZzz = 1\r\n"},
    };
    TempDir dir;
    const std::string file = dir / "zendrel.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        WriteFile(file, unknown);
        IniHandler settings;
        settings.Load(U(file));
        OutputRules rules = OutputRules::FromSettings(settings);
        EXPECT_TRUE(rules == OutputRules());
        c.apply(rules);
        EXPECT_TRUE(rules.Store(settings));
        settings.Save(U(file));
        EXPECT_EQ(ReadFile(file), c.saved);
    }
    // A Latin-1 line goes back as its bytes too.
    WriteFile(file, "KeepSubfolders = j\xE4\r\n");
    IniHandler settings;
    settings.Load(U(file));
    OutputRules::FromSettings(settings).Store(settings);
    settings.Save(U(file));
    EXPECT_EQ(ReadFile(file), "KeepSubfolders = j\xE4\r\n");
}

// Protects against a folder holding a NUL being made as the name before it:
// the outputs go beside each file, one warning names the key, and the line
// is left in the file as it was read.
TEST(OutputRules, AFolderWithANulIsRefusedAndSaid)
{
    using namespace std::string_literals;
    TempDir dir;
    const std::string file = dir / "zendrel.ini";
    const std::string stored = "KeepSubfolders = 1\r\nOutputFolder = /out\0more\r\n"s;
    WriteFile(file, stored);
    IniHandler settings;
    settings.Load(U(file));
    LogRecorder log;
    const OutputRules rules = OutputRules::FromSettings(settings);
    EXPECT_EQ(rules.folder, "");
    EXPECT_TRUE(rules.keepSubfolders);
    EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
    EXPECT_EQ(log.Containing("OutputFolder").size(), 1u) << testing::PrintToString(log.messages);
    EXPECT_TRUE(rules.Store(settings));
    settings.Save(U(file));
    EXPECT_EQ(log.messages.size(), 1u) << "said once: " << testing::PrintToString(log.messages);
    EXPECT_EQ(ReadFile(file), stored);
}

// Rebuilt subfolders follow the inputs as they are on disk where ".." comes
// after a link: w/link/../a.wav is real/a.wav, and its output goes where
// real/a.wav's goes, not where w/a.wav's does.
TEST(OutputRules, ADotDotAfterALinkLeadsWhereItDoesOnDisk)
{
    TempDir dir;
    for (const char* folder : {"w", "real", "real/sub"})
        mkdir((dir / folder).c_str(), 0755);
    ASSERT_EQ(symlink((dir / "real/sub").c_str(), (dir / "w/link").c_str()), 0);
    const std::string root = dir.Path();
    EXPECT_EQ(CommonFolder({U(dir / "w/a.wav"), U(dir / "w/link/../a.wav")}), U(root));
    EXPECT_EQ(CommonFolder({U(dir / "w/link/../x/a.wav"), U(dir / "w/link/../y/b.wav")}), U(dir / "real"));
    OutputRules rules;
    rules.folder = U(dir / "out");
    rules.keepSubfolders = true;
    EXPECT_EQ(PlaceOutput(U(dir / "w/link/../a.opus"), rules, U(root)), U(dir / "out/real/a.opus"));
    EXPECT_EQ(PlaceOutput(U(dir / "w/a.opus"), rules, U(root)), U(dir / "out/w/a.opus"));
    // A link itself is kept as spelled.
    EXPECT_EQ(PlaceOutput(U(dir / "w/link/a.opus"), rules, U(root)), U(dir / "out/w/link/a.opus"));
    EXPECT_EQ(AbsoluteOutputFolder(U(dir / "w/link/../o")), U(dir / "real/o"));
}
