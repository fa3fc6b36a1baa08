#include "base/FileNameBytes.h"
#include "command/VerifyPath.h"
#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/ExpectMessage.h"
#include "support/FrameFixture.h"
#include "support/LogRecorder.h"
#include "support/ScopedEnv.h"
#include "support/TestChild.h"
#include "ui/ToolDialogs.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string kSevenEntries = "ExeDir = /usr/bin\r\nForeign = kept\r\nMusicDir = /music\r\n"
                                  "OpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n"
                                  "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n";

class SettingsFileTest : public FrameFixture
{
protected:
    // One of the two windows of the test below, in a process of its own:
    // it lists a file from a music folder of its own, runs the tool of its
    // role, which stores where the tool is, and closes when told.
    void PlayWindow(const std::string& role, const std::string& shared)
    {
        const bool encoder = role == "enc";
        const std::string music = shared + "/" + role;
        const std::string input = music + (encoder ? "/a.wav" : "/b.opus");
        mkdir(music.c_str(), 0755);
        MakeAudio(input);
        ScopedCwd inShared(shared);
        OpenFrame();

        // The tool is found on PATH or, failing that, chosen in its dialog.
        AnswerDialogs({ChosenFile(input), ChosenFile(encoder ? "/usr/bin/opusenc" : "/usr/bin/opusdec")});
        Click(Control::AddFiles);
        Click(Control::SelectAll);
        Click(encoder ? Control::Encode : Control::Decode);
        ASSERT_TRUE(WaitUntil([this] { return !frame->IsRunning(); }, 60000));
        AnswerDialogs({});
        EXPECT_TRUE(PathExists(music + (encoder ? "/a.opus" : "/b.wav"))) << testing::PrintToString(Rows());

        WriteFile(shared + "/" + role + ".ready", "");
        ASSERT_TRUE(WaitUntil([&] { return PathExists(shared + "/" + role + ".close"); }, 60000));
        CloseFrame();
    }
};
} // namespace

// Protects against the window that closes last writing its whole map over
// the tool another window located in the same folder.
TEST_F(SettingsFileTest, TwoWindowsInOneFolderKeepBothTools)
{
    if (const char* role = std::getenv("ZENDREL_WINDOW_ROLE")) {
        PlayWindow(role, std::getenv("ZENDREL_SHARED_FOLDER"));
        return;
    }
    WriteFile(dir / "zendrel.ini", "Foreign = kept\r\nMusicDir = /music\r\n");
    const std::string name = "SettingsFileTest.TwoWindowsInOneFolderKeepBothTools";
    TestChild a(name, {"ZENDREL_WINDOW_ROLE=enc", "ZENDREL_SHARED_FOLDER=" + dir.Path()});
    TestChild b(name, {"ZENDREL_WINDOW_ROLE=dec", "ZENDREL_SHARED_FOLDER=" + dir.Path()});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return (PathExists(dir / "enc.ready") || a.HasEnded()) && (PathExists(dir / "dec.ready") || b.HasEnded());
        },
        90000));
    ASSERT_TRUE(PathExists(dir / "enc.ready")) << a.Output();
    ASSERT_TRUE(PathExists(dir / "dec.ready")) << b.Output();
    WriteFile(dir / "dec.close", "");
    EXPECT_TRUE(b.Passed()) << b.Output();
    WriteFile(dir / "enc.close", "");
    EXPECT_TRUE(a.Passed()) << a.Output();
    // Both tools are kept; the music folder is that of the window that
    // closed last.
    EXPECT_EQ(ReadSettings(), "ExeDir = /usr/bin\r\nForeign = kept\r\nMusicDir = " + dir / "enc" +
                                  "\r\nOpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n");
}

// Protects against a settings file that could not be read at start (mode
// 000) being replaced at close by the one entry of the session.
TEST_F(SettingsFileTest, AFileThatCannotBeReadAtStartIsLeftAsItWas)
{
    if (geteuid() == 0) {
        // Root reads any file: an ordinary user plays the case.
        TempDir home;
        std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                                        "XDG_CACHE_HOME",      "XDG_DATA_HOME",   "DBUS_SESSION_BUS_ADDRESS",
                                        "NO_AT_BRIDGE=1"};
        const std::string displayKey = DisplayKeyForAnyUser(home.Path());
        if (!displayKey.empty())
            env.push_back(displayKey);
        chmod(home.Path().c_str(), 0777);
        TestChild child("SettingsFileTest.AFileThatCannotBeReadAtStartIsLeftAsItWas", env, 65534);
        EXPECT_TRUE(child.Passed()) << child.Output();
        return;
    }
    WriteFile(dir / "zendrel.ini", kSevenEntries);
    chmod((dir / "zendrel.ini").c_str(), 0);
    LogRecorder log;
    OpenFrame();
    EXPECT_TRUE(log.messages.empty()) << "no error box at start: " << testing::PrintToString(log.messages);
    AddFiles(Strings({U(dir / "a.wav")})); // stores the music folder
    EXPECT_EQ(iniHandler->GetValue("MusicDir"), U(dir.Path()));
    CloseFrame();

    chmod((dir / "zendrel.ini").c_str(), 0600);
    EXPECT_EQ(ReadSettings(), kSevenEntries);
    EXPECT_EQ(log.Containing("zendrel.ini").size(), 1u) << testing::PrintToString(log.messages);
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"});
}

// Protects against a music folder whose name holds a line break being saved
// as two lines, the second read at the next start as the encoder to run.
TEST_F(SettingsFileTest, AddFilesFromAFolderWithALineBreakKeepsTheOldFolder)
{
    const std::string settings = "MusicDir = /music\r\nOpusEnc = /usr/bin/opusenc\r\n";
    for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        WriteFile(dir / "zendrel.ini", settings);
        LogRecorder log;
        OpenFrame();
        const std::string folder = "/music/x" + lineBreak + "OpusEnc = /path/evil.sh";
        AnswerDialogs({Confirmed(U(folder), Strings({U(folder + "/a.wav")}))});
        Click(Control::AddFiles);
        EXPECT_EQ(Rows().size(), 1u) << "the file is listed all the same";
        EXPECT_EQ(iniHandler->GetValue("MusicDir"), wxString("/music"));
        EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing("line break").size(), 1u) << testing::PrintToString(log.messages);
        const std::string status = Utf8(frame->GetStatusBar()->GetStatusText());
        EXPECT_NE(status.find("line break"), std::string::npos) << status;
        EXPECT_EQ(log.Ending(status).size(), 1u) << status;
        CloseFrame();
        EXPECT_EQ(ReadSettings(), settings);
    }
}

// The same for a folder added with Add Folder, which said nothing at all:
// the folder is not remembered, and standard error and the status bar say
// so, beside what the adding itself says.
TEST_F(SettingsFileTest, AddFolderWithALineBreakKeepsTheOldFolderAndSaysSo)
{
    const std::string settings = "MusicDir = /music\r\nOpusEnc = /usr/bin/opusenc\r\n";
    const struct
    {
        const char* lineBreak;
        bool withAudio;
        const char* status; // what the adding says before the warning
    } cases[] = {
        {"\n", true, ""},
        {"\r\n", true, ""},
        {"\r", true, ""},
        {"\n", false, "No audio files in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.lineBreak)) + (c.withAudio ? "" : ", no audio"));
        const std::string folder = dir / ("x" + std::string(c.lineBreak) + "OpusEnc = evil");
        mkdir(folder.c_str(), 0755);
        unlink((folder + "/a.wav").c_str());
        if (c.withAudio)
            WriteFile(folder + "/a.wav", "RIFF");
        WriteFile(dir / "zendrel.ini", settings);
        LogRecorder log;
        OpenFrame();
        AnswerFolderDialogs({{true, U(folder)}});
        Menu(MenuId(MenuItem::AddFolder));
        EXPECT_EQ(Rows().size(), c.withAudio ? 1u : 0u) << "the files are listed all the same";
        EXPECT_EQ(iniHandler->GetValue("MusicDir"), wxString("/music"));
        ASSERT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing("line break").size(), 1u) << testing::PrintToString(log.messages);
        const std::string status = Utf8(frame->GetStatusBar()->GetStatusText());
        EXPECT_EQ(status.rfind(c.status, 0), 0u) << status;
        const std::string warning = *c.status ? status.substr(status.find("  ") + 2) : status;
        EXPECT_NE(warning.find("line break"), std::string::npos) << status;
        EXPECT_EQ(log.Ending(warning).size(), 1u) << status;
        CloseFrame();
        EXPECT_EQ(ReadSettings(), settings);
    }
}

// Protects against a tool whose path holds a line break being stored, so
// that the next start reads the text after the break as a setting, and
// against it being run when it cannot be stored.
TEST_F(SettingsFileTest, AToolPathWithALineBreakIsRefusedAndNotRun)
{
    const std::string settings = "ExeDir = /old\r\nMusicDir = /m\r\n";
    const std::string ran = dir / "ran";
    for (const bool onPath : {false, true}) {
        for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(onPath ? "found on PATH" : "chosen in the location dialog") + ", " +
                         testing::PrintToString(lineBreak));
            unlink(ran.c_str());
            const std::string folder = dir / ("tools" + lineBreak + "OpusDec = evil");
            mkdir(folder.c_str(), 0755);
            WriteScript(folder + "/opusenc", "echo ran > '" + ran + "'");
            WriteFile(dir / "zendrel.ini", settings);
            ScopedEnv path("PATH", onPath ? folder : dir / "no-tools");
            OpenFrame();
            AddFiles(Strings({"/m/a.wav"}));
            Click(Control::SelectAll);
            if (onPath)
                AnswerDialogs({});
            else
                AnswerDialogs({ChosenFile(folder + "/opusenc")});
            ExpectMessage refusal;
            wxTEST_DIALOG(Click(Control::Encode), refusal);
            EXPECT_TRUE(refusal.message.Contains("line break")) << refusal.message;
            EXPECT_TRUE(refusal.message.Contains(DisplayFileName(U(folder + "/opusenc")))) << refusal.message;
            EXPECT_FALSE(iniHandler->HasKey("OpusEnc"));
            EXPECT_EQ(iniHandler->GetValue("ExeDir"), wxString("/old"));
            CloseFrame();
            EXPECT_FALSE(PathExists(ran));
            EXPECT_EQ(ReadSettings(), settings);
        }
    }
}

// Protects against one Latin-1 line turning the whole file into Latin-1:
// the stored encoder in a folder with an accent was read mangled, counted as
// gone, silently replaced by the one on PATH and saved mangled.
TEST_F(SettingsFileTest, ALatin1LineLeavesAUtf8ToolPathAlone)
{
    const std::string own = dir / "outils-\xC3\xA9";
    mkdir(own.c_str(), 0755);
    mkdir((dir / "bin").c_str(), 0755);
    WriteScript(own + "/opusenc", "exit 0");
    WriteScript(dir / "bin/opusenc", "exit 0");
    const std::string settings = "MusicDir = /musique/\xE9t\xE9\r\nOpusEnc = " + own + "/opusenc\r\n";
    WriteFile(dir / "zendrel.ini", settings);
    ScopedEnv path("PATH", dir / "bin");
    OpenFrame();
    EXPECT_TRUE(verifyPath->Verify("OpusEnc", ToolDialogs()));
    EXPECT_EQ(iniHandler->GetValue("OpusEnc"), U(own + "/opusenc"));
    EXPECT_EQ(iniHandler->GetValue("MusicDir"), U("/musique/\xC3\xA9t\xC3\xA9"));
    CloseFrame();
    EXPECT_EQ(ReadSettings(), settings);
}
