/*
 * Checks how FileList sorts files into types and keeps its rows. The type tests create real files
 * in a temporary folder, because the type depends on whether a file can be read as well as on its
 * name. The order, removal and bounds tests use made-up paths and compare the whole list with an
 * expected array.
 */
#include "files/FileList.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
wxArrayString Paths(std::initializer_list<const char*> paths)
{
    wxArrayString out;
    for (const char* p : paths)
        out.Add(p);
    return out;
}

wxArrayInt Positions(std::initializer_list<int> positions)
{
    wxArrayInt out;
    for (int p : positions)
        out.Add(p);
    return out;
}
} // namespace

TEST(FileList, TypeIsDecidedByReadabilityAndTheLastExtension)
{
    TempDir dir;
    // Case is ignored and only the last extension counts, so "name.wav.opus" is Opus. A single
    // leading dot starts no extension (".hidden"), yet "..wav" has one, and a bare trailing dot
    // counts as an unknown extension, not a missing one.
    const struct
    {
        const char* name;
        FileType type;
    } cases[] = {
        {"song.wav", FileType::Wav},      {"SONG.WAV", FileType::Wav},
        {"Live.Opus", FileType::Opus},    {"x.OPUS", FileType::Opus},
        {"take.aiff", FileType::Aiff},    {"TAKE.AIFF", FileType::Aiff},
        {"old.aif", FileType::Unknown},   {"old.wave", FileType::Unknown},
        {"lossy.mp3", FileType::Unknown}, {"lossless.flac", FileType::Unknown},
        {"nodot", FileType::NoExtension}, {"name.wav.opus", FileType::Opus},
        {"take.1.wav", FileType::Wav},    {".hidden", FileType::NoExtension},
        {"song.", FileType::Unknown},     {"..wav", FileType::Wav},
    };
    for (const auto& c : cases)
        WriteFile(dir / c.name, "data");
    for (const auto& c : cases)
        EXPECT_EQ(FileList::TypeOf(U(dir / c.name)), c.type) << c.name;

    // A known extension does not help when the file can't be read.
    EXPECT_EQ(FileList::TypeOf(U(dir / "missing.wav")), FileType::Unknown);
    // A dot in a folder's name is no extension of the file's.
    mkdir((dir / "album.d").c_str(), 0755);
    WriteFile(dir / "album.d/track", "data");
    EXPECT_EQ(FileList::TypeOf(U(dir / "album.d/track")), FileType::NoExtension);
    // Root reads files whatever their mode bits, so the locked file would come out as Wav there.
    if (geteuid() != 0) {
        WriteFile(dir / "locked.wav", "data");
        chmod((dir / "locked.wav").c_str(), 0);
        EXPECT_EQ(FileList::TypeOf(U(dir / "locked.wav")), FileType::Unknown);
    }
}

TEST(FileList, TypeIsKeptAfterTheFileIsDeleted)
{
    TempDir dir;
    WriteFile(dir / "a.opus", "data");
    FileList list;
    list.AddFile(U(dir / "a.opus"));
    // Deleting between adding and asking shows that the type is settled when the file is added.
    unlink((dir / "a.opus").c_str());
    EXPECT_EQ(list.GetType(0), FileType::Opus);
    EXPECT_EQ(list.GetPath(0), U(dir / "a.opus"));
}

TEST(FileList, AddFilesAppendsInReverseAndKeepsDuplicates)
{
    FileList list;
    list.AddFiles(Paths({"/x/first"}));
    // Only the paths within one call are reversed; the batch still goes after "/x/first".
    list.AddFiles(Paths({"/x/a", "/x/b", "/x/c", "/x/a"}));
    EXPECT_EQ(list.GetAllPaths(), Paths({"/x/first", "/x/a", "/x/c", "/x/b", "/x/a"}));
    EXPECT_EQ(list.GetType(1), FileType::Unknown); // does not exist
}

TEST(FileList, RemoveFilesByPosition)
{
    // Positions refer to the list as it was before the call. Taking 0 and then 2 one after the
    // other would drop "a" and "d", not "a" and "c". Positions out of range are skipped without
    // stopping the valid ones beside them.
    const struct
    {
        wxArrayInt positions;
        wxArrayString left;
    } cases[] = {
        {Positions({0, 2}), Paths({"b", "d"})},         {Positions({}), Paths({"a", "b", "c", "d"})},
        {Positions({0, 1, 2, 3}), Paths({})},           {Positions({3}), Paths({"a", "b", "c"})},
        {Positions({1, 4, 9}), Paths({"a", "c", "d"})}, {Positions({-1, 7}), Paths({"a", "b", "c", "d"})},
    };
    for (const auto& c : cases) {
        FileList list;
        // Given backwards, so that the list reads a, b, c, d.
        list.AddFiles(Paths({"d", "c", "b", "a"}));
        list.RemoveFiles(c.positions);
        EXPECT_EQ(list.GetAllPaths(), c.left);
    }
}

TEST(FileList, PositionsPastTheEndReadNothing)
{
    FileList list;
    list.AddFile("/x/a.opus");
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetPath(1), "");
    EXPECT_EQ(list.GetType(1), FileType::Unknown);
    EXPECT_EQ(list.GetPath(-1), "");
    list.Clear();
    list.Clear();
    EXPECT_TRUE(list.GetAllPaths().empty());
}

// Protects against a name lost on its way in (an empty path) being listed:
// a tool given an empty input writes ".opus" into the working folder.
TEST(FileList, EmptyPathsAreNotListed)
{
    FileList list;
    list.AddFile("");
    list.AddFiles(Paths({"/x/a.wav", "", "/x/b.wav"}));
    EXPECT_EQ(list.GetAllPaths(), Paths({"/x/b.wav", "/x/a.wav"}));
}
