/*
 * Works the file commands of the window, Add File(s), Add Folder, Remove, Clear and Select All,
 * and the list that shows their result. Dialogs are mostly answered from a queue filled before the
 * click, and their requests are kept in dialogRequests and folderRequests to be checked
 * afterwards. Both adding commands start from and update the one MusicDir setting, so the order of
 * steps within a test decides which folder the next dialog opens in. Where the toolkit's own
 * behaviour matters, as for filters, scrolling and the view's end, the tests go to the GTK widgets
 * directly and wait for the event loop to bring them up to date.
 */
#include "command/VerifyPath.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"
#include "ui/FileChooserGtk.h"
#include "ui/ToolDialogs.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

namespace
{
using FileCommandsTest = FrameFixture;

// Row numbers as int, in the order SelectedRows gives them. The tests compare whole arrays, so
// that order matters as much as the numbers.
wxArrayInt Selected(RowList* list)
{
    wxArrayInt rows;
    for (size_t row : list->SelectedRows())
        rows.Add(static_cast<int>(row));
    return rows;
}

// A confirmed answer. One left as constructed stands for a cancelled dialog, which is how the
// tests use FolderDialogAnswer().
FolderDialogAnswer ChosenFolderAnswer(const std::string& path)
{
    FolderDialogAnswer answer;
    answer.confirmed = true;
    answer.path = U(path);
    return answer;
}

// The name GTK's file chooser shows for a file, and matches patterns on.
std::string DisplayName(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    // Null when the file cannot be queried, for example because it does not exist, and the name is
    // then empty. Callers have to create the file first.
    GFileInfo* info =
        g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    // The text belongs to info, so it is copied into the string before info is released.
    const std::string name = info ? g_file_info_get_display_name(info) : "";
    if (info)
        g_object_unref(info);
    g_object_unref(file);
    return name;
}
} // namespace

// The chosen files are added in the order the dialog shows them, by name,
// whatever order the toolkit hands them over in, and the rows just added are
// the selection, so that Encode right after acts on them.
TEST_F(FileCommandsTest, AddFilesAsksInTheLastMusicFolderAndAppendsInTheOrderShown)
{
    // No Music folder is named, so the first dialog starts at home.
    ScopedEnv home("HOME", dir.Path());
    ScopedEnv config("XDG_CONFIG_HOME", dir / "no-config");
    OpenFrame();
    // The second answer hands over b, c and a, and the rows must come out as a, b, c. It also
    // repeats a.wav, which is listed a second time and not dropped as a duplicate.
    AnswerDialogs({Confirmed("/music/one", Strings({"/music/one/a.wav"})),
                   Confirmed("/music/two", Strings({"/music/two/b.wav", "/music/two/c.opus", "/music/one/a.wav"}))});
    Click(Control::AddFiles);
    // Selects the old row, so the check below shows that adding replaces the selection and does
    // not extend it.
    SelectRows({0});
    Click(Control::AddFiles);

    EXPECT_EQ(Rows(), Strings({"/music/one/a.wav", "/music/one/a.wav", "/music/two/b.wav", "/music/two/c.opus"}));
    wxArrayInt added;
    for (int row : {1, 2, 3})
        added.Add(row);
    EXPECT_EQ(Selected(List()), added);
    // Taken from the first file handed over, /music/two/b.wav, and not from the first row added,
    // which lies in /music/one.
    EXPECT_EQ(iniHandler->GetValue("MusicDir"), "/music/two");

    ASSERT_EQ(dialogRequests.size(), 2u);
    const FileDialogRequest& first = dialogRequests[0];
    EXPECT_EQ(first.parent, frame);
    EXPECT_EQ(first.message, "Choose some Music files");
    EXPECT_EQ(first.defaultDir, U(dir.Path()));
    EXPECT_EQ(first.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    EXPECT_EQ(dialogRequests[1].defaultDir, "/music/one");
}

// Which files each filter of Add File(s) shows, tested as GTK's chooser
// tests them with the filters of the real dialog: by the name GTK shows,
// which for a name that is not UTF-8 is no longer the name, and by the path.
TEST_F(FileCommandsTest, AddFilesFiltersShowEachTypeInAnyCaseWhateverTheNameBytes)
{
    OpenFrame();
    AnswerDialogs({FileDialogAnswer()});
    Click(Control::AddFiles);
    ASSERT_EQ(dialogRequests.size(), 1u);
    const FileDialogRequest& request = dialogRequests[0];
    // The click was answered without a dialog on screen, so one is built here from the recorded
    // request to get at its filters.
    wxFileDialog dialog(frame, request.message, request.defaultDir, wxString(), request.wildcard, request.style);
    // Has to come before the filters are read, so that the ones tested are those the user would
    // get.
    MatchPatternsOnNameBytes(dialog, request.wildcard);

    std::vector<GtkFileFilter*> filters;
    GSList* list = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog.GetHandle()));
    for (GSList* item = list; item; item = item->next)
        filters.push_back(GTK_FILE_FILTER(item->data));
    // Only the list itself is freed. The filters still belong to the dialog, and the pointers kept
    // in the vector are good for as long as it exists.
    g_slist_free(list);
    std::vector<std::string> names;
    for (GtkFileFilter* filter : filters)
        names.push_back(gtk_file_filter_get_name(filter));
    // Stops the test on a mismatch, because the loop below uses the filter's index to look into an
    // array of three.
    ASSERT_EQ(names, (std::vector<std::string>{"Audio ( *.wav *.aif *.aiff *.flac *.mp3 *.ogg *.oga *.m4a *.mp4 "
                                               "*.aac *.wma *.wv *.ape *.mka *.webm *.mpc *.tta *.ac3 )",
                                               "Encoded OPUS ( *.opus )", "Any ( *.*  * )"}));

    const struct
    {
        // The byte ff never occurs in UTF-8, so the name GTK shows for such a file differs from
        // the name on disk. The plain "wav" has no dot and "m.wav.txt" ends in something else, so
        // neither is audio.
        const char* name;
        bool audio;
        bool opus;
    } cases[] = {
        {"a.wav", true, false},       {"B.WAV", true, false},        {"c.Wav", true, false},
        {"d.aif", true, false},       {"E.AIF", true, false},        {"f.aiff", true, false},
        {"g.AiFf", true, false},      {"h.flac", true, false},       {"I.FLAC", true, false},
        {"bad\xff.wav", true, false}, {"caf\xe9.FLAC", true, false}, {"j.opus", false, true},
        {"K.OPUS", false, true},      {"bad\xff.Opus", false, true}, {"l.txt", false, false},
        {"m.wav.txt", false, false},  {"wav", false, false},         {"bad\xff.mp3", true, false},
        {"n.M4A", true, false},       {"o.Ogg", true, false},        {"p.mp3.txt", false, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        // The file has to exist for its display name to be asked for.
        WriteFile(path, "");
        const std::string display = DisplayName(path);
        GtkFileFilterInfo info = {};
        // Tells GTK which members of info are filled in. Both point into strings of this pass,
        // which outlive the calls below.
        info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
        info.filename = path.c_str();
        info.display_name = display.c_str();
        const bool shown[] = {c.audio, c.opus, true};
        for (size_t filter = 0; filter < filters.size(); ++filter)
            EXPECT_EQ(gtk_file_filter_filter(filters[filter], &info) != FALSE, shown[filter])
                << display << " under " << names[filter];
    }
}

TEST_F(FileCommandsTest, CancelChangesNothing)
{
    WriteFile(dir / "zendrel.ini", "MusicDir = /music/old\n");
    OpenFrame();
    AddFiles(Strings({"/m/a.wav", "/m/b.wav"}));
    // Set again although the file already has it, because AddFiles remembers /m as the last
    // folder.
    iniHandler->SetValue("MusicDir", "/music/old");
    SelectRows({1});
    AnswerDialogs({FileDialogAnswer()});
    Click(Control::AddFiles);
    EXPECT_EQ(Rows(), Strings({"/m/a.wav", "/m/b.wav"}));
    // One element with the value 1: row 1 is still the only one selected.
    EXPECT_EQ(Selected(List()), wxArrayInt(1, 1));
    EXPECT_EQ(dialogRequests.at(0).defaultDir, "/music/old");
    EXPECT_EQ(iniHandler->GetValue("MusicDir"), "/music/old");
}

TEST_F(FileCommandsTest, MusicFolderIsSavedAndUsedAtTheNextStart)
{
    OpenFrame();
    AnswerDialogs({Confirmed("/music/albums", Strings({"/music/albums/x.wav"}))});
    Click(Control::AddFiles);
    Click(Control::RemoveAll); // Remove All keeps the folder
    EXPECT_TRUE(Rows().empty());
    CloseFrame();
    // The whole file is compared, so this also shows that closing writes no other setting here,
    // and that the line ends in CR LF.
    EXPECT_EQ(ReadSettings(), "MusicDir = /music/albums\r\n");

    OpenFrame();
    AnswerDialogs({FileDialogAnswer()});
    Click(Control::AddFiles);
    EXPECT_EQ(dialogRequests.back().defaultDir, "/music/albums");
}

TEST_F(FileCommandsTest, RealToolDialogAnswerIsStored)
{
    // The toolkit's own dialog, answered the way a user would; the folder
    // and name it reports make the stored path.
    WriteScript(dir / "opusenc", "exit 0");
    // A folder that does not exist, so the lookup on PATH finds nothing and the dialog has to
    // open.
    ScopedEnv noTools("PATH", dir / "no-tools");
    // An empty handler takes the queued answers out of the way, and the real dialog is shown.
    SetFileDialogHandler(FileDialogHandler());
    wxTEST_DIALOG(EXPECT_TRUE(verifyPath->Verify("OpusEnc", ToolDialogs())),
                  wxExpectModal<wxFileDialog>(U(dir / "opusenc")));
    EXPECT_EQ(iniHandler->GetValue("OpusEnc"), U(dir / "opusenc"));
    EXPECT_EQ(iniHandler->GetValue("ExeDir"), U(dir.Path()));
}

TEST_F(FileCommandsTest, SelectRemoveAndRemoveAll)
{
    OpenFrame();
    AddFiles(Strings({"/m/d", "/m/c", "/m/b", "/m/a"}));
    ASSERT_EQ(Rows(), Strings({"/m/a", "/m/b", "/m/c", "/m/d"}));

    // Rows 0 and 2 are a and c. Once a is gone c has moved up to row 1, so a removal that went on
    // using the old numbers would take d or miss.
    SelectRows({0, 2});
    Click(Control::Remove);
    EXPECT_EQ(Rows(), Strings({"/m/b", "/m/d"}));
    // The rows on screen and the file list are kept apart, and a removal has to reach both.
    EXPECT_EQ(fileList->GetAllPaths(), Strings({"/m/b", "/m/d"}));

    SelectRows({1});
    Click(Control::Clear); // Clear only drops the selection
    EXPECT_EQ(Rows(), Strings({"/m/b", "/m/d"}));
    EXPECT_TRUE(Selected(List()).empty());

    Click(Control::Remove); // nothing selected: nothing removed
    EXPECT_EQ(Rows(), Strings({"/m/b", "/m/d"}));

    Click(Control::SelectAll);
    EXPECT_EQ(Selected(List()).size(), 2u);
    Click(Control::Remove);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(fileList->GetCount(), 0u);

    Click(Control::SelectAll); // on an empty list
    EXPECT_TRUE(Selected(List()).empty());

    AddFiles(Strings({"/m/x", "/m/y"}));
    Click(Control::RemoveAll);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(fileList->GetCount(), 0u);
}

TEST_F(FileCommandsTest, SelectAllSelectsEveryRowOfALongList)
{
    OpenFrame();
    wxArrayString paths;
    for (int i = 0; i < 20000; ++i)
        paths.Add(wxString::Format("/music/collection/track %05d.wav", i));
    AddFiles(paths);
    ASSERT_EQ(List()->RowCount(), 20000u);
    Click(Control::SelectAll);
    const wxArrayInt selected = Selected(List());
    ASSERT_EQ(selected.size(), 20000u);
    // With 20000 entries counted, the first and last show that the selection runs from end to end.
    EXPECT_EQ(selected.front(), 0);
    EXPECT_EQ(selected.back(), 19999);
}

// Rows added to the end keep the selection and the keyboard's place, and
// the list goes on showing the newest row, whether the view follows each
// new row or takes them all back at once.
TEST_F(FileCommandsTest, AddedRowsKeepTheSelectionAndTheEndInView)
{
    OpenFrame();
    RowList* list = List();
    GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
    const struct
    {
        const char* name;
        size_t before, added;
    } cases[] = {{"fewer added than there were", 300, 40}, {"more added than there were", 300, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->ClearRows();
        list->FollowEnd();
        wxArrayString rows;
        for (size_t i = 0; i < c.before; ++i)
            rows.Add(wxString::Format("row %zu", i));
        // AppendRows is given the full list of rows each time, not just the new ones. The second
        // call passes 340 rows when 300 are shown, and the count afterwards is 340, not 640.
        list->AppendRows(rows);
        GtkTreePath* seventh = gtk_tree_path_new_from_indices(7, -1);
        // Setting the cursor also selects the row, which is why 7 is expected in the selection
        // beside the 9 selected below. The path is still ours to free.
        gtk_tree_view_set_cursor(view, seventh, nullptr, FALSE);
        gtk_tree_path_free(seventh);
        list->SelectRow(9);
        // The rows must not be added before the view is back at the end, or the test would not be
        // about a list that follows.
        ASSERT_TRUE(WaitUntil([&] { return list->Following(); }, 3000));
        for (size_t i = c.before; i < c.before + c.added; ++i)
            rows.Add(wxString::Format("row %zu", i));
        list->AppendRows(rows);
        ASSERT_EQ(list->RowCount(), c.before + c.added);
        EXPECT_EQ(list->Row(c.before + c.added - 1), wxString::Format("row %zu", c.before + c.added - 1));
        const wxArrayInt selected = Selected(list);
        EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), (std::vector<int>{7, 9}));
        EXPECT_EQ(list->CurrentRow(), 7);
        GtkTreePath* last = nullptr;
        // Scrolling happens in the event loop, so the range is asked for again until the last
        // visible row is the newest: 339 in the first case, 1199 in the second.
        EXPECT_TRUE(WaitUntil(
            [&] {
                GtkTreePath* first = nullptr;
                // Each call that succeeds hands over two new paths. The last one is kept for the
                // comparison and freed on the next try.
                if (last)
                    gtk_tree_path_free(last);
                last = nullptr;
                if (gtk_tree_view_get_visible_range(view, &first, &last))
                    gtk_tree_path_free(first);
                return last && gtk_tree_path_get_indices(last)[0] == static_cast<int>(c.before + c.added - 1);
            },
            3000))
            << "the newest row is out of view";
        // The path from the final try is still held here.
        if (last)
            gtk_tree_path_free(last);
    }
}

// A row wider than the list scrolls into view sideways; a list of short
// rows has nothing to scroll.
TEST_F(FileCommandsTest, RowsWiderThanTheListScrollSideways)
{
    OpenFrame();
    GtkAdjustment* sideways = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(List()->GtkGetTreeView()));
    // How far the view can be moved sideways: the full width of the rows less the part in view. Up
    // to 1 is taken as nothing to scroll, to allow for rounding.
    const auto room = [&] { return gtk_adjustment_get_upper(sideways) - gtk_adjustment_get_page_size(sideways); };
    AddFiles(Strings({"/a.wav", "/b.wav"}));
    // The condition is never true, so this simply lets the event loop run for 200 ms and the list
    // settle its layout.
    WaitUntil([] { return false; }, 200);
    EXPECT_LE(room(), 1) << "short rows scroll";
    const wxString longName = wxString('x', 400) + ".wav";
    AddFiles(Strings({"/" + longName}));
    // Measured with the list's own font, so the limits hold whatever font is in use.
    const int wide = List()->GetTextExtent("/" + longName).GetWidth();
    ASSERT_TRUE(WaitUntil([&] { return gtk_adjustment_get_upper(sideways) >= wide; }, 3000))
        << "the end of the long row is out of reach: " << gtk_adjustment_get_upper(sideways) << " of " << wide;
    // Allows 40 units, scaled for the display, for the space around the text.
    EXPECT_LE(gtk_adjustment_get_upper(sideways), wide + List()->FromDIP(40)) << "room beyond the longest row";
    // Emptied, the list has nothing to scroll again.
    Click(Control::RemoveAll);
    ASSERT_TRUE(WaitUntil([&] { return room() <= 1; }, 3000));
    // A wider list draws its rows across all of it.
    frame->SetSize(frame->GetSize() + wxSize(300, 0));
    EXPECT_TRUE(
        WaitUntil([&] { return List()->RowsWidth() >= gtk_adjustment_get_page_size(sideways) && room() <= 1; }, 3000))
        << List()->RowsWidth() << " of " << gtk_adjustment_get_page_size(sideways);
}

TEST_F(FileCommandsTest, AddFolderAddsItsAudioFilesAfterTheRowsAndStartsWhereAddFilesDoes)
{
    ScopedEnv home("HOME", dir.Path());
    ScopedEnv config("XDG_CONFIG_HOME", dir / "no-config");
    mkdir((dir / "album").c_str(), 0755);
    mkdir((dir / "album/disc 2").c_str(), 0755);
    // One file of each kind that matters: an extension in capitals, one that is not audio, and one
    // in a folder below whose name has a space.
    for (const char* file : {"album/b.wav", "album/A.FLAC", "album/notes.txt", "album/disc 2/c.aif"})
        WriteFile(dir / file, "");
    OpenFrame();
    // No folder remembered and no Music folder named: home.
    AnswerFolderDialogs({FolderDialogAnswer()});
    Menu(MenuId(MenuItem::AddFolder));
    // Remembers /m as the last folder, which is where the second folder dialog is then expected to
    // open.
    AddFiles(Strings({"/m/x.wav"}));
    AnswerFolderDialogs({ChosenFolderAnswer(dir / "album")});
    Menu(MenuId(MenuItem::AddFolder));

    EXPECT_EQ(Rows(),
              Strings({"/m/x.wav", U(dir / "album/A.FLAC"), U(dir / "album/b.wav"), U(dir / "album/disc 2/c.aif")}));
    ASSERT_EQ(folderRequests.size(), 2u);
    EXPECT_EQ(folderRequests[0].parent, frame);
    EXPECT_EQ(folderRequests[0].message, "Choose a folder of Music files");
    EXPECT_EQ(folderRequests[0].defaultPath, U(dir.Path()));
    EXPECT_EQ(folderRequests[1].defaultPath, "/m");

    // The chosen folder is where both dialogs start next.
    AnswerFolderDialogs({FolderDialogAnswer()});
    Menu(MenuId(MenuItem::AddFolder));
    // folderRequests is not emptied in this test, so the third folder dialog is at index 2, while
    // the file dialog below is the first of its kind.
    EXPECT_EQ(folderRequests.at(2).defaultPath, U(dir / "album"));
    AnswerDialogs({FileDialogAnswer()});
    Click(Control::AddFiles);
    EXPECT_EQ(dialogRequests.at(0).defaultDir, U(dir / "album"));
    EXPECT_EQ(Rows().size(), 4u);
}

// Add Folder, the command line and drops all go through AddPaths, which
// names the folders that gave nothing in the status bar.
TEST_F(FileCommandsTest, FoldersWithoutAudioFilesAreNamedInTheStatusBar)
{
    for (const char* folder : {"album", "covers", "nothing"})
        mkdir((dir / folder).c_str(), 0755);
    WriteFile(dir / "album/a.wav", "");
    WriteFile(dir / "covers/front.jpg", "");
    const std::string album = dir / "album", covers = dir / "covers", nothing = dir / "nothing";
    const struct
    {
        const char* label;
        std::vector<std::string> folders; // one: Add Folder; more: AddPaths
        size_t rows;
        std::string status;
    } cases[] = {
        {"audio", {album}, 1, ""},
        {"pictures only", {covers}, 0, "No audio files in " + covers},
        {"empty", {nothing}, 0, "No audio files in " + nothing},
        {"several", {covers, album, nothing}, 1, "No audio files in " + covers + ", " + nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new window for each case, so rows and status text of the one before are gone.
        OpenFrame();
        if (c.folders.size() == 1) {
            AnswerFolderDialogs({ChosenFolderAnswer(c.folders[0])});
            Menu(MenuId(MenuItem::AddFolder));
        } else {
            wxArrayString paths;
            for (const std::string& folder : c.folders)
                paths.Add(U(folder));
            frame->AddPaths(paths);
        }
        EXPECT_EQ(Rows().size(), c.rows);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), U(c.status));
        CloseFrame();
    }
}

TEST_F(FileCommandsTest, AddFolderCancelledChangesNothing)
{
    WriteFile(dir / "zendrel.ini", "MusicDir = /music/old\n");
    OpenFrame();
    AddFiles(Strings({"/m/a.wav"}));
    // AddFiles has just remembered /m, so the folder is put back before the dialog is opened.
    iniHandler->SetValue("MusicDir", "/music/old");
    AnswerFolderDialogs({FolderDialogAnswer()});
    Menu(MenuId(MenuItem::AddFolder));
    EXPECT_EQ(Rows(), Strings({"/m/a.wav"}));
    EXPECT_EQ(folderRequests.at(0).defaultPath, "/music/old");
    EXPECT_EQ(iniHandler->GetValue("MusicDir"), "/music/old");
    // A cancelled dialog gives no folder, so nothing may be reported as being without audio files.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "");
}
