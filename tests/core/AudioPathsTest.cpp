#include "files/AudioPaths.h"
#include "support/Processes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(AudioPaths, AudioNamesByTheirEnding)
{
    const struct
    {
        const char* name;
        bool audio;
    } cases[] = {
        {"a.wav", true},      {"B.WAV", true},     {"c.aif", true},      {"d.AIFF", true},   {"e.flac", true},
        {"f.Opus", true},     {"g.mp3", true},     {"h.wave", false},    {"wav", false},     {".wav", false},
        {"i.wav.txt", false}, {"j.txt.wav", true}, {"k.ogg", true},      {"l.opus.", false}, {"noext", false},
        {"m.M4A", true},      {"n.WmA", true},     {"o.mp3.txt", false}, {".mp3", false},    {"p.mp3x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAudioFileName(c.name), c.audio) << c.name;
}

TEST(AudioPaths, NamesBecomeFilesInTheOrderGiven)
{
    TempDir dir;
    ScopedCwd cwd(dir.Path());
    for (const char* folder : {"lib", "lib/sub", "lib/sub/deeper", "lib/empty", "other", "docs"})
        mkdir((dir / folder).c_str(), 0755);
    for (const char* file : {"lib/b.WAV", "lib/a.opus", "lib/Z.Opus", "lib/.hidden.aiff", "lib/notes.txt",
                             "lib/sub/d.aif", "lib/sub/c.flac", "lib/sub/deeper/e.wav", "lib/sub/cover.jpg",
                             "single.txt", "rel.wav", "other/x.opus", "lib/sub.wav", "docs/readme.txt"})
        WriteFile(dir / file, "data");
    // A link back up would make the walk endless; a linked file is listed.
    symlink((dir / "lib").c_str(), (dir / "lib/sub/loop").c_str());
    symlink((dir / "other/x.opus").c_str(), (dir / "lib/linked.opus").c_str());
    symlink((dir / "nowhere.wav").c_str(), (dir / "lib/broken.wav").c_str());
    mkdir((dir / "lib/folder.wav").c_str(), 0755);

    wxArrayString names;
    // An empty name (a script's unset variable) is missing, not the working
    // folder.
    for (const std::string& name :
         {dir / "single.txt", dir / "lib/", std::string("rel.wav"), dir / "missing.wav",
          std::string("./other/../other"), std::string("gone/too.opus"), std::string("docs"), std::string()})
        names.Add(U(name));
    const ExpandedPaths expanded = ExpandPaths(names);

    wxArrayString expected;
    for (const char* file :
         {"single.txt", "lib/.hidden.aiff", "lib/Z.Opus", "lib/a.opus", "lib/b.WAV", "lib/linked.opus", "lib/sub.wav",
          "lib/sub/c.flac", "lib/sub/d.aif", "lib/sub/deeper/e.wav", "rel.wav", "other/x.opus"})
        expected.Add(U(dir / file));
    EXPECT_EQ(expanded.files, expected);
    wxArrayString missing;
    missing.Add(U(dir / "missing.wav"));
    missing.Add("gone/too.opus");
    missing.Add(wxString());
    EXPECT_EQ(expanded.missing, missing);
    // Only a folder given that holds no audio file is named, as given.
    EXPECT_EQ(expanded.withoutAudio, wxArrayString(1, "docs"));

    // A folder without audio adds nothing and is not missing.
    wxArrayString empty;
    empty.Add(U(dir / "lib/empty"));
    EXPECT_TRUE(ExpandPaths(empty).files.empty());
    EXPECT_TRUE(ExpandPaths(empty).missing.empty());
    EXPECT_EQ(ExpandPaths(empty).withoutAudio, empty);
}

// ".." after a linked folder leads to the parent of where the link points:
// a name is never tidied into another file's name.
TEST(AudioPaths, ARelativeNameStandsForTheFileItNamesOnDisk)
{
    TempDir dir;
    for (const char* folder : {"here", "here/sub", "there", "there/deep"})
        mkdir((dir / folder).c_str(), 0755);
    WriteFile(dir / "here/a.wav", "here");
    WriteFile(dir / "there/a.wav", "there");
    symlink("../there/deep", (dir / "here/link").c_str());
    ScopedCwd cwd(dir / "here");
    const struct
    {
        const char* name;
        std::string path;
    } cases[] = {
        {"a.wav", dir / "here/a.wav"},
        {"./sub/.././a.wav", dir / "here/a.wav"},
        {"sub//../a.wav", dir / "here/a.wav"},
        {"../there/a.wav", dir / "there/a.wav"},
        {"link/../a.wav", dir / "here/link/../a.wav"},
        {"link/./../a.wav", dir / "here/link/../a.wav"},
        {"link/../deep/../a.wav", dir / "here/link/../a.wav"},
        {"link/../../here/a.wav", dir / "here/link/../../here/a.wav"},
    };
    for (const auto& c : cases) {
        wxArrayString names;
        names.Add(c.name);
        const ExpandedPaths expanded = ExpandPaths(names);
        ASSERT_EQ(expanded.files.size(), 1u) << c.name;
        EXPECT_EQ(expanded.files[0], U(c.path)) << c.name;
        EXPECT_EQ(ReadFile(c.path), ReadFile(c.name)) << c.name;
    }
    // A file's name with a slash after it names nothing.
    for (const char* name : {"a.wav/", "a.wav/.", "sub/../a.wav/"}) {
        wxArrayString names;
        names.Add(name);
        EXPECT_EQ(ExpandPaths(names).missing, names) << name;
    }
}

// A folder deeper than the descriptors the process may open: its audio is
// found all the same.
TEST(AudioPaths, FoldersAreWalkedAtAnyDepth)
{
    TempDir dir;
    std::string folder = dir / "top";
    mkdir(folder.c_str(), 0755);
    for (int level = 0; level < 60; ++level) {
        folder += "/d";
        mkdir(folder.c_str(), 0755);
    }
    WriteFile(folder + "/deep.wav", "RIFF");
    OpenFileLimit limit(LimitLeavingUnused(20));
    ASSERT_TRUE(limit.Set());
    const ExpandedPaths expanded = ExpandPaths(wxArrayString(1, U(dir / "top")));
    limit.Restore();
    EXPECT_EQ(expanded.files, wxArrayString(1, U(folder + "/deep.wav")));
    EXPECT_TRUE(expanded.unreadable.empty()) << expanded.unreadable.front();
}
