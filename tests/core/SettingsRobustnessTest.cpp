#include "settings/IniHandler.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <random>
#include <wx/log.h>

namespace
{
// Loads a file, saves it, and loads the saved file again.
IniHandler LoadSaveLoad(const TempDir& dir, const std::string& bytes, std::string* saved = nullptr)
{
    WriteFile(dir / "zendrel.ini", bytes);
    IniHandler first;
    first.Load(U(dir / "zendrel.ini"));
    first.Save(U(dir / "zendrel.ini"));
    if (saved)
        *saved = ReadFile(dir / "zendrel.ini");
    IniHandler second;
    second.Load(U(dir / "zendrel.ini"));
    return second;
}
} // namespace

// Protects against a damaged settings file crashing the start or wiping the
// valid entries around the damage.
TEST(SettingsRobustness, RandomBytesKeepTheValidEntries)
{
    // In memory-backed storage where there is one: every save is flushed to
    // disk, thousands of times here.
    TempDir dir(PathExists("/dev/shm") ? "/dev/shm" : "/tmp");
    std::mt19937 random(4242);
    for (int round = 0; round < 20000; ++round) {
        std::string garbage(random() % 200, '\0');
        for (char& c : garbage)
            c = static_cast<char>(random() % 256);
        const std::string bytes = "Keep = value\r\n" + garbage + "\r\nLast = entry\r\n";
        std::string saved;
        const IniHandler loaded = LoadSaveLoad(dir, bytes, &saved);
        ASSERT_EQ(loaded.GetValue("Keep"), "value") << "round " << round;
        ASSERT_EQ(loaded.GetValue("Last"), "entry") << "round " << round;
        // Saving what was read back changes nothing more.
        loaded.Save(U(dir / "zendrel.ini"));
        ASSERT_EQ(ReadFile(dir / "zendrel.ini"), saved) << "round " << round;
    }
}

// Protects against NUL bytes cutting a line or the file short.
TEST(SettingsRobustness, NulBytesStayInsideTheirEntry)
{
    TempDir dir;
    const char raw[] = "A = x\0y\r\nB\0 = 1\r\nC = 2\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    std::string saved;
    const IniHandler loaded = LoadSaveLoad(dir, bytes, &saved);
    EXPECT_EQ(loaded.GetValue("A"), wxString("x\0y", 3));
    EXPECT_EQ(loaded.GetValue(wxString("B\0", 2)), "1");
    EXPECT_EQ(loaded.GetValue("C"), "2");
    EXPECT_EQ(saved, bytes);
}

// Protects against one huge line costing the entries after it.
TEST(SettingsRobustness, TenMegabyteLine)
{
    TempDir dir;
    const std::string huge(10 * 1024 * 1024, 'x');
    const IniHandler loaded = LoadSaveLoad(dir, "Big = " + huge + "\r\nKeep = v\r\n");
    EXPECT_EQ(loaded.GetValue("Big").length(), huge.size());
    EXPECT_EQ(loaded.GetValue("Keep"), "v");
}

// Protects against text in another encoding without a byte-order mark
// crashing the load or blocking the next save.
TEST(SettingsRobustness, Utf16WithoutByteOrderMark)
{
    TempDir dir;
    std::string bytes;
    for (char c : std::string("MusicDir = /music\r\n")) {
        bytes += c;
        bytes += '\0';
    }
    WriteFile(dir / "zendrel.ini", bytes);
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    ini.SetValue("ExeDir", "/usr/bin");
    ini.Save(U(dir / "zendrel.ini"));
    IniHandler again;
    again.Load(U(dir / "zendrel.ini"));
    EXPECT_EQ(again.GetValue("ExeDir"), "/usr/bin");
}
