/*
 * Puts the window through the ways in which files, folders and tools reach it from the desktop:
 * dialogs, names handed to AddPaths, drops and keys. A test writes tools, audio and settings under
 * the test directory first, then opens the frame, so that the settings are there when the window
 * starts. Dialog answers are queued before the click or key that asks for them, and what was asked
 * is read back from dialogRequests. The outcome is checked in three places that have to agree: the
 * rows shown, the file list behind them and the values held by iniHandler.
 */
#include "app/Services.h"
#include "command/VerifyPath.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/ExpectMessage.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"
#include "ui/ToolDialogs.h"

#include <optional>
#include <sys/stat.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace
{
class DesktopTest : public FrameFixture
{
protected:
    // Gives the numbers in the order SelectedRows does, which the comparison with rows 1, 2 and 3
    // further down counts on.
    wxArrayInt Selected()
    {
        wxArrayInt rows;
        for (size_t row : List()->SelectedRows())
            rows.Add(static_cast<int>(row));
        return rows;
    }

    wxArrayString Paths(std::initializer_list<std::string> paths)
    {
        wxArrayString out;
        for (const std::string& path : paths)
            out.Add(U(path));
        return out;
    }

    // Null both when the list has no drop target and when it has one of another kind. The EXPECT
    // lets the test go on, so a caller has to ASSERT the result before using it.
    wxFileDropTarget* DropTarget()
    {
        auto* target = dynamic_cast<wxFileDropTarget*>(List()->GetDropTarget());
        EXPECT_NE(target, nullptr) << "the list takes no dropped files";
        return target;
    }
};
} // namespace

TEST_F(DesktopTest, ToolsAreLookedForOnPathBeforeAnyDialog)
{
    for (const char* folder : {"bin", "own", "empty"})
        mkdir((dir / folder).c_str(), 0755);
    // Both copies can be run, so which path ends up stored depends on the order of the lookup
    // alone.
    WriteScript(dir / "bin/opusenc", "exit 0");
    WriteScript(dir / "own/opusenc", "exit 0");
    const std::string bin = dir / "bin", own = dir / "own", empty = dir / "empty";
    const struct
    {
        const char* label;
        std::optional<std::string> stored;
        std::string path;
        bool asks;
        // What OpusEnc and ExeDir hold afterwards. ExeDir stays empty when the stored tool runs,
        // since then nothing was looked up and no folder is stored.
        std::string tool, exeDir;
    } cases[] = {
        {"nothing stored, on PATH", std::nullopt, empty + ":" + bin, false, bin + "/opusenc", bin},
        {"stored tool gone, on PATH", dir / "gone/opusenc", bin, false, bin + "/opusenc", bin},
        {"stored path empty, on PATH", "", bin, false, bin + "/opusenc", bin},
        {"stored tool runs", own + "/opusenc", bin, false, own + "/opusenc", ""},
        // The dialog's folder is where it started; the tool was typed in.
        {"not on PATH", std::nullopt, empty, true, own + "/opusenc", own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without new services a case would find what the one before it stored: the last would
        // start with own/opusenc and never ask, and the fourth would not have an empty ExeDir.
        DestroyServices();
        CreateServices();
        dialogRequests.clear();
        if (c.stored)
            iniHandler->SetValue("OpusEnc", U(*c.stored));
        // Queued even where no dialog may open: a wrong dialog then gets its answer and shows up
        // as a count of 1 below.
        AnswerDialogs({Confirmed("/start/folder", Paths({own + "/opusenc"}))});
        ScopedEnv path("PATH", c.path);
        EXPECT_TRUE(verifyPath->Verify("OpusEnc", ToolDialogs()));
        // In the first case PATH is empty:bin. The first folder has no opusenc, the search goes on
        // to bin, and no dialog is asked for.
        ASSERT_EQ(dialogRequests.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(dialogRequests[0].message, "Location of opusenc");
        }
        EXPECT_EQ(iniHandler->GetValue("OpusEnc"), U(c.tool));
        EXPECT_EQ(iniHandler->GetValue("ExeDir"), U(c.exeDir));
    }
}

// Each case clicks twice: the first dialog is answered with files, the second is cancelled and
// only shows where it was opened. In the first case /typed/elsewhere/b.wav counts because it was
// given first, although /other/a.wav sorts before it. For /top.wav the folder must come out as
// "/", not as the empty text before the slash.
TEST_F(DesktopTest, AddFilesRemembersTheFolderOfTheFirstChosenFile)
{
    OpenFrame();
    const struct
    {
        const char* label;
        wxArrayString paths;
        const char* remembered;
    } cases[] = {
        {"typed path elsewhere", Strings({"/typed/elsewhere/b.wav", "/other/a.wav"}), "/typed/elsewhere"},
        {"file in the root", Strings({"/top.wav"}), "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Differs from both expected folders, so a value left as it was cannot pass.
        iniHandler->SetValue("MusicDir", "/start/folder");
        AnswerDialogs({Confirmed("/start/folder", c.paths), FileDialogAnswer()});
        dialogRequests.clear();
        Click(Control::AddFiles);
        EXPECT_EQ(iniHandler->GetValue("MusicDir"), c.remembered);
        Click(Control::AddFiles);
        ASSERT_EQ(dialogRequests.size(), 2u);
        EXPECT_EQ(dialogRequests[1].defaultDir, c.remembered);
    }
}

TEST_F(DesktopTest, AddFilesFirstOpensInTheMusicFolder)
{
    const std::string home = dir / "home";
    mkdir(home.c_str(), 0755);
    mkdir((home + "/Tunes").c_str(), 0755);
    mkdir((dir / "config").c_str(), 0755);
    // Home and the configuration folder both point into the test directory, so the folders of
    // whoever runs the test have no say.
    ScopedEnv homeVar("HOME", home);
    ScopedEnv configVar("XDG_CONFIG_HOME", dir / "config");
    const std::string userDirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
    const struct
    {
        const char* label;
        std::optional<std::string> userDirs;
        std::string settings;
        std::string start;
    } cases[] = {
        {"no user directories", std::nullopt, "", home},
        {"Music folder named", userDirs + "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n", "", home + "/Tunes"},
        {"named Music folder missing", userDirs + "XDG_MUSIC_DIR=\"$HOME/Gone\"\n", "", home},
        {"no Music folder named", userDirs, "MusicDir = \n", home},
        {"remembered folder", userDirs + "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n", "MusicDir = /music/kept\n", "/music/kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The file of the case before would otherwise still name a Music folder. In the first case
        // there is none to remove, and the failure does not matter.
        unlink((dir / "config/user-dirs.dirs").c_str());
        if (c.userDirs)
            WriteFile(dir / "config/user-dirs.dirs", *c.userDirs);
        // Written in each case, even when empty, because closing the frame saves settings that the
        // next start would read. An empty MusicDir counts as no folder remembered.
        WriteFile(dir / "zendrel.ini", c.settings);
        OpenFrame();
        dialogRequests.clear();
        AnswerDialogs({FileDialogAnswer()});
        Click(Control::AddFiles);
        ASSERT_EQ(dialogRequests.size(), 1u);
        EXPECT_EQ(dialogRequests[0].defaultDir, U(c.start));
        CloseFrame();
    }
}

// What the command line and a drop add: the names in the order given, after
// the rows already listed, with the file rows shown again.
TEST_F(DesktopTest, NamesAreAddedInTheOrderGivenAndMissingOnesReported)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    mkdir((dir / "album").c_str(), 0755);
    for (const char* name : {"first.wav", "album/b.wav", "album/a.opus"})
        MakeAudio(dir / name);
    WriteFile(dir / "notes.txt", "text");
    WriteFile(dir / "album/cover.jpg", "image");
    OpenFrame();
    AddFiles(Paths({dir / "first.wav"}));
    SelectRows({0});
    Click(Control::Info);
    // Only one file is listed, so more than one row means that the list shows output when AddPaths
    // is called. That is the state it has to come back from.
    ASSERT_GT(Rows().size(), 1u) << "Info shows output rows";

    ExpectMessage missing;
    wxTEST_DIALOG(frame->AddPaths(Paths({dir / "notes.txt", dir / "album", dir / "missing.wav"})), missing);
    // A file named outright is added whatever its type, as notes.txt is, while a folder gives only
    // its audio files, so cover.jpg is left out. The folder's files come sorted, a.opus before
    // b.wav, but the names themselves keep their order.
    EXPECT_EQ(Rows(), Paths({dir / "first.wav", dir / "notes.txt", dir / "album/a.opus", dir / "album/b.wav"}));
    // What was just added is what an operation right after acts on.
    wxArrayInt added;
    for (int row : {1, 2, 3})
        added.Add(row);
    EXPECT_EQ(Selected(), added);
    EXPECT_EQ(fileList->GetType(1), FileType::Unknown);
    EXPECT_EQ(fileList->GetType(2), FileType::Opus);
    EXPECT_EQ(fileList->GetType(3), FileType::Wav);
    EXPECT_EQ(missing.message, "These files do not exist and were not added:\n" + U(dir / "missing.wav"));

    // A long list of missing names is cut short.
    wxArrayString many;
    // Twelve names, 00 to 09 of which are listed. The other two are only counted, as "and 2 more".
    for (int i = 0; i < 12; ++i)
        many.Add(wxString::Format("/gone/%02d.wav", i));
    wxTEST_DIALOG(frame->AddPaths(many), missing);
    EXPECT_TRUE(missing.message.Contains("/gone/09.wav\nand 2 more")) << missing.message;
    EXPECT_FALSE(missing.message.Contains("/gone/10.wav"));
    EXPECT_EQ(fileList->GetCount(), 4u);
}

TEST_F(DesktopTest, DroppedFilesAndFoldersAreAddedButNotDuringARun)
{
    mkdir((dir / "drop").c_str(), 0755);
    mkdir((dir / "drop/sub").c_str(), 0755);
    for (const char* name : {"z.aiff", "drop/x.wav", "drop/sub/y.flac", "drop/readme.txt"})
        WriteFile(dir / name, "data");
    // Runs long enough for the 20 ms timer below to fire while the encoder is still at work.
    WriteScript(dir / "slowenc", "sleep 0.4; echo encoded >&2");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "slowenc") + "\n");
    OpenFrame();
    AddFiles(Strings({"/m/old.wav"}));
    wxFileDropTarget* target = DropTarget();
    ASSERT_NE(target, nullptr);

    EXPECT_EQ(target->OnDragOver(5, 5, wxDragMove), wxDragCopy);
    EXPECT_TRUE(target->OnDropFiles(5, 5, Paths({dir / "z.aiff", dir / "drop"})));
    // z.aiff stays ahead of the folder because it was dropped first. Within the folder sub/y.flac
    // sorts before x.wav, and readme.txt is left out.
    const wxArrayString dropped = Paths({"/m/old.wav", dir / "z.aiff", dir / "drop/sub/y.flac", dir / "drop/x.wav"});
    EXPECT_TRUE(WaitUntil([&] { return Rows() == dropped; })) << testing::PrintToString(Rows());

    bool droppedDuringRun = false;
    wxTimer poll;
    // The drop has to be tried from a timer, as Click handles events while the run goes on and the
    // test looks at droppedDuringRun as soon as it returns.
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!frame->IsRunning())
            return;
        // Stopped at the first tick that finds a run, so the checks are made once.
        poll.Stop();
        droppedDuringRun = true;
        EXPECT_EQ(target->OnDragOver(5, 5, wxDragCopy), wxDragNone);
        EXPECT_FALSE(target->OnDropFiles(5, 5, Paths({dir / "z.aiff"})));
        frame->AddPaths(Paths({dir / "drop"}));
    });
    poll.Start(20);
    SelectRows({1});
    Click(Control::Encode);
    EXPECT_TRUE(droppedDuringRun);
    // AddPaths was called directly during the run as well, past the drop target, and must not have
    // added anything either.
    EXPECT_EQ(fileList->GetAllPaths(), dropped);
}

// The list's keys, Delete and Ctrl+A, and Ctrl+O for Add File(s).
TEST_F(DesktopTest, DeleteRemovesTheSelectedRows)
{
    OpenFrame();
    AddFiles(Strings({"/m/c.wav", "/m/b.wav", "/m/a.wav"}));
    // Files just added are selected, so the selection has to be emptied before Delete can be tried
    // with none.
    SelectRows({});
    ASSERT_TRUE(GiveFocus(List())) << "the list never got the focus";
    ASSERT_TRUE(PressKey(WXK_DELETE)); // nothing selected: nothing removed
    EXPECT_EQ(Rows().size(), 3u);
    SelectRows({1});
    ASSERT_TRUE(PressKey(WXK_DELETE));
    EXPECT_EQ(Rows(), Strings({"/m/a.wav", "/m/c.wav"}));
}

TEST_F(DesktopTest, CtrlASelectsEveryRow)
{
    OpenFrame();
    AddFiles(Strings({"/m/c.wav", "/m/b.wav", "/m/a.wav"}));
    // From a button, where the list's own key handling plays no part.
    ASSERT_TRUE(GiveFocus(Find<wxWindow>(Control::AddFiles)));
    ASSERT_TRUE(PressKey('a', wxMOD_CONTROL));
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(DesktopTest, DeleteAndCtrlAEditTheTextInAField)
{
    OpenFrame();
    AddFiles(Strings({"/m/b.wav", "/m/a.wav"}));
    SetChecked(Control::BitrateBox, true);
    auto* bitrate = Find<wxTextCtrl>(Control::BitrateText);
    ASSERT_TRUE(GiveFocus(bitrate));
    // With the caret at the start, Delete takes exactly the first character and leaves "6".
    bitrate->SetInsertionPoint(0);
    // A selected row gives Delete something to remove if the key reached the list instead of the
    // field.
    SelectRows({0});
    ASSERT_TRUE(PressKey(WXK_DELETE));
    EXPECT_EQ(bitrate->GetValue(), "6");
    ASSERT_TRUE(PressKey('a', wxMOD_CONTROL));
    EXPECT_EQ(bitrate->GetStringSelection(), "6");
    EXPECT_EQ(Rows().size(), 2u);
    // One element with the value 0, not the two rows 1 and 0: the count comes first in this
    // constructor.
    EXPECT_EQ(Selected(), wxArrayInt(1, 0));
}

// Also from a text field, where Delete and Ctrl+A edit the text.
TEST_F(DesktopTest, CtrlOIsAddFiles)
{
    OpenFrame();
    SetChecked(Control::BitrateBox, true);
    for (Control where : {Control::FilesList, Control::BitrateText}) {
        SCOPED_TRACE(ControlName(where));
        ASSERT_TRUE(GiveFocus(Find<wxWindow>(where)));
        // Emptied for each control, so that the request at index 0 is the one this key press made.
        dialogRequests.clear();
        AnswerDialogs({FileDialogAnswer()});
        ASSERT_TRUE(PressKey('o', wxMOD_CONTROL));
        ASSERT_EQ(dialogRequests.size(), 1u);
        EXPECT_EQ(dialogRequests[0].message, "Choose some Music files");
    }
}
