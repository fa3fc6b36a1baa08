/*
 * Checks what ReplaceFile, called directly or through IniHandler::Save, leaves on disk: the new
 * content on success, the old entry on failure, and no extra file in the folders listed. Links are
 * followed to their target, and permission bits survive.
 */
#include "settings/IniHandler.h"
#include "settings/ReplaceFile.h"
#include "support/TestChild.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>

TEST(ReplaceFile, ReplacesContentKeepsModeAndLeavesNoStrayFile)
{
    TempDir dir;
    // The old text is longer than the new, so a tail left by overwriting in place would show.
    WriteFile(dir / "zendrel.ini", "old content that is longer\r\n");
    chmod((dir / "zendrel.ini").c_str(), 0600);

    ASSERT_TRUE(ReplaceFile(U(dir / "zendrel.ini"), "new\r\n"));
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), "new\r\n");
    struct stat st;
    ASSERT_EQ(stat((dir / "zendrel.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"});
}

TEST(ReplaceFile, FollowsSymbolicLinksAndKeepsThem)
{
    TempDir dir;
    mkdir((dir / "real").c_str(), 0755);
    WriteFile(dir / "real/settings.ini", "A = 1\r\n");
    // The link's target is relative, so it has to be resolved from the link's folder, not from the
    // working directory.
    ASSERT_EQ(symlink("real/settings.ini", (dir / "zendrel.ini").c_str()), 0);

    ASSERT_TRUE(ReplaceFile(U(dir / "zendrel.ini"), "B = 2\r\n"));
    struct stat st;
    // lstat looks at the link itself; stat would follow it and miss a link replaced by a plain
    // file.
    ASSERT_EQ(lstat((dir / "zendrel.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(dir / "real/settings.ini"), "B = 2\r\n");
    EXPECT_EQ(ListDir(dir / "real"), std::vector<std::string>{"settings.ini"});
}

TEST(ReplaceFile, DanglingLinkGetsItsTargetCreated)
{
    TempDir dir;
    ASSERT_EQ(symlink((dir / "target.ini").c_str(), (dir / "zendrel.ini").c_str()), 0);
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    ini.SetValue("A", "1");
    ini.Save(U(dir / "zendrel.ini"));
    EXPECT_EQ(ReadFile(dir / "target.ini"), "A = 1\r\n");
}

TEST(ReplaceFile, UnwritableFolderKeepsTheOldFile)
{
    TempDir dir;
    mkdir((dir / "locked").c_str(), 0755);
    const std::string path = dir / "locked/zendrel.ini";
    WriteFile(path, "A = old\r\n");
    chmod(path.c_str(), 0644);
    // Without write permission on the folder no entry can be created or renamed in it, though the
    // file's own mode still lets its owner write. Root ignores these modes, hence the run as an
    // ordinary user below.
    chmod((dir / "locked").c_str(), 0555);

    wxLogNull quiet;
    const int status = RunAsOrdinaryUser([&] {
        IniHandler ini;
        ini.Load(U(path));
        ini.SetValue("A", "new");
        ini.Save(U(path));
        // True means the replacement was refused, which the parent expects as status 0.
        return !ReplaceFile(U(path), "A = new\r\n");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(path), "A = old\r\n");
    EXPECT_EQ(ListDir(dir / "locked"), std::vector<std::string>{"zendrel.ini"});
}

TEST(ReplaceFile, FolderInThePlaceOfTheFileIsLeftAlone)
{
    TempDir dir;
    mkdir((dir / "zendrel.ini").c_str(), 0755);
    wxLogNull quiet;
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    ini.SetValue("A", "1");
    ini.Save(U(dir / "zendrel.ini"));
    struct stat st;
    ASSERT_EQ(stat((dir / "zendrel.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A temporary file left beside the folder after the failed save would appear in this list.
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"});
}
