/*
 * Runs encode, decode, info and remove through the window with real audio tools, then checks the
 * rows shown, the questions asked and the files written. A run replaces the one row per file with
 * blocks, each opened by an empty row and followed by a command or the file's path, so the tests
 * split the rows into blocks and look inside them. Order matters throughout: settings are written
 * before the window opens, audio is made before PATH is replaced, and Clear brings the file rows
 * back before the next run. The checks compare command rows by their exact spacing, so the
 * expected text is built in the same pieces as the window's.
 */
#include "app/Services.h"
#include "command/CommandArgs.h"
#include "command/QuoteArg.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"

#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/statusbr.h>

namespace
{
// Helpers that predict a command row and cut the shown rows into blocks. They read the window
// afresh at each call, so a result taken before a click describes the rows before that click.
class OperationsTest : public FrameFixture
{
protected:
    // The window with the real tools and a.wav, b.opus and c.aiff listed in
    // that order, all selected.
    void OpenWithThreeFiles()
    {
        // Written before the window opens, so that it starts with the tools' paths known and no
        // test using this helper has to answer a question about them.
        WriteFile(dir / "zendrel.ini", kRealToolsSettings);
        OpenFrame();
        for (const char* name : {"a.wav", "b.opus", "c.aiff"})
            MakeAudio(dir / name);
        // Passed in reverse on purpose: the rows are expected in name order, and the tests rely on
        // blocks 0, 1 and 2 being a.wav, b.opus and c.aiff.
        AddFiles(Strings({U(dir / "c.aiff"), U(dir / "b.opus"), U(dir / "a.wav")}));
        ASSERT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.opus"), U(dir / "c.aiff")}));
        Click(Control::SelectAll);
    }

    // Builds the exact text of a command row. With an output, " --bitrate 64 " gives
    // "/usr/bin/opusenc" in quotes, two spaces, --bitrate 64, two spaces, "-- ", the quoted input,
    // " - > " and the quoted output. The doubled spaces come from the options' own spaces beside
    // the separators. Without an output, as for the information tools, the options are dropped.
    wxString Command(const char* tool, const std::string& input, const wxString& options,
                     const std::string& output = std::string())
    {
        // An encoder or decoder gets its output as its standard output, and
        // "--" before its input; the decoder a WAV header asked for.
        wxString command = QuoteArg(wxString("/usr/bin/") + tool) + " ";
        if (!output.empty()) {
            command << options << " ";
            // Options that already hold --force-wav, as when its box is ticked, must not get a
            // second one.
            if (wxString(tool) == "opusdec" && !options.Contains("--force-wav"))
                command << "--force-wav ";
            command << "-- ";
        }
        command << QuoteArg(U(input));
        if (!output.empty())
            command << " - > " << QuoteArg(U(output));
        return command;
    }

    // The rows of one file: its header rows and the lines up to the next gap.
    wxArrayString BlockAt(const wxArrayString& rows, size_t start)
    {
        wxArrayString block;
        // The first row goes in unconditionally: it is the empty row that opens the block, and the
        // loop below stops at an empty row.
        block.Add(rows[start]);
        for (size_t i = start + 1; i < rows.size() && !rows[i].empty(); ++i)
            block.Add(rows[i]);
        return block;
    }

    // Cuts the rows at each empty one. The rows "", command, line, "", path, warning give two
    // blocks of three. The plain file list has no empty row and gives no block, and an empty line
    // within a tool's output would count as a block of its own.
    std::vector<wxArrayString> Blocks()
    {
        std::vector<wxArrayString> blocks;
        const wxArrayString rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].empty())
                blocks.push_back(BlockAt(rows, i));
        return blocks;
    }
};

// Judges a file by the tool's exit status alone. The tool goes into the shell line unquoted, so a
// bare name is looked up on PATH and a test that has replaced PATH passes a full path.
bool ToolAccepts(const std::string& tool, const std::string& file)
{
    return Shell(tool + " " + ShellQuote(file) + " >/dev/null 2>&1") == 0;
}

// Matches part of a row, so a test can look for one fact in a tool's output without fixing the
// rest of its wording.
bool Contains(const wxArrayString& rows, const wxString& text)
{
    for (const wxString& row : rows)
        if (row.Contains(text))
            return true;
    return false;
}
} // namespace

TEST_F(OperationsTest, EncodeRunsTheEncoderAndRefusesOpus)
{
    OpenWithThreeFiles();
    // The box comes before the text: a field is enabled only while its box is ticked.
    SetChecked(Control::BitrateBox, true);
    Type(Control::BitrateText, "64");
    Click(Control::Encode);

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
    // Row 0 of a block is the empty one, so the command is row 1.
    EXPECT_EQ(blocks[0][1], Command("opusenc", dir / "a.wav", " --bitrate 64 ", dir / "a.opus"));
    // More than the empty row and the command means that the tool's own output was shown too.
    EXPECT_GT(blocks[0].size(), 2u) << "the encoder's messages";
    // A refused file has no command: its path stands in that row, followed by the reason, and the
    // block ends there.
    EXPECT_EQ(blocks[1], Strings({"", U(dir / "b.opus"), "     Warning : Can't Opus encode an Opus file"}));
    EXPECT_EQ(blocks[2][1], Command("opusenc", dir / "c.aiff", " --bitrate 64 ", dir / "c.opus"));
    EXPECT_EQ(Args(), " --bitrate 64 ");
    EXPECT_TRUE(ToolAccepts("opusinfo", dir / "a.opus"));
    EXPECT_TRUE(ToolAccepts("opusinfo", dir / "c.opus"));
    // A run leaves nothing selected, which the second Encode below depends on. The file list
    // itself keeps its three files while output is shown.
    EXPECT_TRUE(List()->SelectedRows().empty());
    EXPECT_EQ(fileList->GetCount(), 3u);

    Click(Control::Encode); // nothing selected now: the rows stay
    EXPECT_EQ(Blocks().size(), 3u);
    Click(Control::Clear);
    EXPECT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.opus"), U(dir / "c.aiff")}));
}

TEST_F(OperationsTest, DecodeRunsTheDecoderAndRefusesTheRest)
{
    OpenWithThreeFiles();
    SetChecked(Control::ForceWavBox, true);
    SetChecked(Control::BitrateBox, true); // the encoder text is not the decoder's
    // Ticking Bitrate last left the encoder's text in "Command Args"; running Decode switches it
    // to the decoder's, as checked below.
    Click(Control::Decode);

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
    EXPECT_EQ(blocks[0], Strings({"", U(dir / "a.wav"), "     Warning : Can't Opus decode a non-Opus file"}));
    // The ticked box already supplies --force-wav, so the expected command holds it once.
    EXPECT_EQ(blocks[1][1], Command("opusdec", dir / "b.opus", " --force-wav  ", dir / "b.wav"));
    EXPECT_EQ(blocks[2], Strings({"", U(dir / "c.aiff"), "     Warning : Can't Opus decode a non-Opus file"}));
    EXPECT_EQ(Args(), " --force-wav  ");
    EXPECT_TRUE(ToolAccepts("soxi", dir / "b.wav"));

    Click(Control::Remove); // Remove with nothing selected brings the file rows back
    EXPECT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.opus"), U(dir / "c.aiff")}));
}

TEST_F(OperationsTest, InfoShowsEachFilesInformation)
{
    OpenWithThreeFiles();
    SetChecked(Control::BitrateBox, true);
    Click(Control::Info);

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
    // The empty options do not matter here: without an output the expected command is just the
    // tool and the file, although Bitrate is ticked.
    EXPECT_EQ(blocks[0][1], Command("soxi", dir / "a.wav", ""));
    EXPECT_TRUE(Contains(blocks[0], "Sample Rate    : 48000")) << testing::PrintToString(blocks[0]);
    EXPECT_EQ(blocks[1][1], Command("opusinfo", dir / "b.opus", ""));
    EXPECT_TRUE(Contains(blocks[1], "Opus")) << testing::PrintToString(blocks[1]);
    EXPECT_EQ(blocks[2][1], Command("soxi", dir / "c.aiff", ""));
    EXPECT_TRUE(Contains(blocks[2], "Input File     : '" + U(dir / "c.aiff"))) << testing::PrintToString(blocks[2]);
    // 96 is the text the field starts with. Unlike Decode, Info does not switch the argument text
    // to another tool's.
    EXPECT_EQ(Args(), " --bitrate 96 "); // Info leaves the field alone
}

// While an operation's rows are shown, every row of a file's block (its
// empty first row, its command, the tool's lines, its warnings) stands for
// that file: the operations act on those files, each once, in file list
// order.
TEST_F(OperationsTest, SelectedOutputRowsStandForTheirOwnFiles)
{
    OpenWithThreeFiles(); // a.wav, b.opus, c.aiff
    // Rows by their block and their place in it; -1 is the block's last.
    using Pick = std::pair<size_t, int>;
    // Each case names rows to pick and the files whose information must follow. Two rows of b.opus
    // must give one block, and picking c.aiff before a.wav must still give a.wav first.
    const struct
    {
        const char* name;
        std::vector<Pick> picks;
        std::vector<const char*> infoOf;
    } cases[] = {
        {"the empty first row", {{0, 0}}, {"a.wav"}},
        {"the command row", {{1, 1}}, {"b.opus"}},
        {"a tool line", {{2, -1}}, {"c.aiff"}},
        {"two rows of one file", {{1, 1}, {1, -1}}, {"b.opus"}},
        {"rows in the other order", {{2, 1}, {0, 2}}, {"a.wav", "c.aiff"}},
    };
    // Clear has to come first: over an output, Select All means only the files of that output, so
    // an earlier case that ran on one file would leave later cases with one block instead of
    // three.
    const auto infoBlocks = [this] {
        Click(Control::Clear);
        Click(Control::SelectAll);
        Click(Control::Info);
        return Blocks();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blocks = infoBlocks();
        ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
        std::vector<int> rows;
        for (const auto& [block, place] : c.picks) {
            // Turns a block and a place into a row of the list by adding up the blocks before it.
            // With blocks of 7, 9 and 8 rows, {2, -1} starts at 16 and becomes row 23, while {1,
            // 1} becomes row 8.
            int start = 0;
            for (size_t b = 0; b < block; ++b)
                start += static_cast<int>(blocks[b].size());
            rows.push_back(start + (place < 0 ? static_cast<int>(blocks[block].size()) - 1 : place));
        }
        List()->SelectNone();
        for (int row : rows)
            List()->SelectRow(row);
        Click(Control::Info);
        const auto ran = Blocks();
        ASSERT_EQ(ran.size(), c.infoOf.size()) << testing::PrintToString(Rows());
        // An information command ends with its quoted input, so the file name and the closing
        // quote identify the file that the block belongs to.
        for (size_t i = 0; i < ran.size(); ++i)
            EXPECT_TRUE(ran[i][1].EndsWith(wxString(c.infoOf[i]) + "\"")) << ran[i][1];
    }

    // Select All over an output means every file of it.
    infoBlocks();
    // Row 1 is a.wav's command. Info on it narrows the output to one file, and the Select All that
    // follows must keep to that file instead of going back to all three.
    SelectRows({1});
    Click(Control::Info);
    Click(Control::SelectAll);
    Click(Control::Info);
    EXPECT_EQ(Blocks().size(), 1u);

    // Encode from a row of a's output encodes a; Remove from a row of
    // c's output removes c, and the file rows come back.
    auto blocks = infoBlocks();
    // Block 0 starts at row 0, so its size less one is its last row in the list.
    SelectRows({static_cast<int>(blocks[0].size()) - 1});
    Click(Control::Encode);
    EXPECT_TRUE(PathExists(dir / "a.opus"));
    // A missing c.opus shows that the run did not reach beyond the selected file.
    EXPECT_FALSE(PathExists(dir / "c.opus"));
    blocks = infoBlocks();
    // The last row of the whole list belongs to the last block, which is c.aiff's.
    SelectRows({static_cast<int>(Rows().size()) - 1});
    Click(Control::Remove);
    EXPECT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.opus")}));
}

// With no row selected an operation runs nothing and says why.
TEST_F(OperationsTest, NothingSelectedIsSaid)
{
    OpenWithThreeFiles();
    for (Control button : {Control::Info, Control::Encode, Control::Decode, Control::Remove}) {
        SCOPED_TRACE(ControlName(button));
        // Also drops the selection made by OpenWithThreeFiles, without which the first button
        // would run on all three files.
        Click(Control::Clear);
        // Emptied so that the message left by the previous button cannot satisfy the check for
        // this one.
        Find<wxStatusBar>(Control::StatusBar)->SetStatusText("");
        Click(button);
        EXPECT_EQ(Find<wxStatusBar>(Control::StatusBar)->GetStatusText(),
                  "No file selected: select rows first, or press Ctrl+A");
        EXPECT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.opus"), U(dir / "c.aiff")}));
    }
    EXPECT_FALSE(PathExists(dir / "a.opus"));
}

TEST_F(OperationsTest, ToolLocationIsAskedOncePerToolAndAgainAfterCancel)
{
    OpenFrame();
    for (const char* name : {"a.wav", "c.aiff", "b.opus", "d.opus"})
        MakeAudio(dir / name);
    // Tools on PATH are taken without asking.
    ScopedEnv noTools("PATH", dir / "no-tools");
    AddFiles(Strings({U(dir / "c.aiff"), U(dir / "a.wav")}));
    // A reference, so after each run it shows that run's questions without being fetched again.
    const std::vector<FileDialogRequest>& asked = dialogRequests; // those of the latest run
    RunOnAll(Control::Encode, {ChosenFile("/usr/bin/opusenc")});
    // Two files need opusenc but one question is asked: the answer for the first serves the
    // second.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Location of opusenc");
    EXPECT_EQ(asked[0].wildcard, "Opus Encoder ( opusenc )|opusenc");
    EXPECT_EQ(asked[0].defaultDir, "");
    EXPECT_EQ(asked[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(asked[0].name, "filedlg");
    EXPECT_EQ(Blocks().size(), 2u);
    EXPECT_EQ(iniHandler->GetValue("OpusEnc"), "/usr/bin/opusenc");
    // The folder of the chosen tool is kept as well, and the next question starts there, as the
    // checks on defaultDir below show.
    EXPECT_EQ(iniHandler->GetValue("ExeDir"), "/usr/bin");

    // Cancel: the file leaves no rows and the next file asks again.
    Click(Control::RemoveAll);
    AddFiles(Strings({U(dir / "d.opus"), U(dir / "b.opus")}));
    // Two empty answers, one for each file: a cancelled question stores nothing, so the second
    // file has to ask again.
    RunOnAll(Control::Decode, {FileDialogAnswer(), FileDialogAnswer()});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message, "Location of opusdec");
    EXPECT_EQ(asked[1].defaultDir, "/usr/bin");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(iniHandler->HasKey("OpusDec"));
    EXPECT_EQ(iniHandler->GetValue("ExeDir"), "/usr/bin");

    Click(Control::Clear);
    // The list still holds both Opus files, since a cancelled decode removes none, and one answer
    // again serves the two.
    RunOnAll(Control::Info, {ChosenFile("/usr/bin/opusinfo")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Location of opusinfo");
    EXPECT_EQ(asked[0].wildcard, "Opus Info ( opusinfo )|opusinfo");
    EXPECT_EQ(asked[0].defaultDir, "/usr/bin");
    EXPECT_EQ(Blocks().size(), 2u);
    // Closing and opening again makes the tools' paths come from the settings file instead of from
    // the running window.
    CloseFrame();

    // The next start asks for no known tool again.
    OpenFrame();
    AddFiles(Strings({U(dir / "a.wav")}));
    // soxi has not been needed before, as no WAV or AIFF file was asked about, so it is the one
    // question left.
    RunOnAll(Control::Info, {ChosenFile("/usr/bin/soxi")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Location of soxi");
    EXPECT_EQ(asked[0].wildcard, "Sox Info ( soxi )|soxi");
}

TEST_F(OperationsTest, AStoredToolThatIsGoneIsAskedForAgain)
{
    WriteScript(dir / "old-opusenc", "exit 0");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "old-opusenc") + "\nOpusDec = \n");
    // Removed before the window opens, so the stored path is well formed but leads to nothing.
    unlink((dir / "old-opusenc").c_str());
    OpenFrame();
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    ScopedEnv noTools("PATH", dir / "no-tools");
    AddFiles(Strings({U(dir / "a.wav")}));
    // RunOnAll returns the questions asked, so a size of one proves that the stale path was not
    // simply used.
    EXPECT_EQ(RunOnAll(Control::Encode, {ChosenFile("/usr/bin/opusenc")}).size(), 1u);
    EXPECT_TRUE(PathExists(dir / "a.opus"));

    // An empty stored path is asked for too.
    AddFiles(Strings({U(dir / "b.opus")}));
    // Empties the list so that the decode below covers b.opus alone.
    Click(Control::RemoveAll);
    AddFiles(Strings({U(dir / "b.opus")}));
    EXPECT_EQ(RunOnAll(Control::Decode, {ChosenFile("/usr/bin/opusdec")}).size(), 1u);
    EXPECT_TRUE(PathExists(dir / "b.wav"));
}

TEST_F(OperationsTest, ExistingOutputsAreNeverOverwritten)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    // Plain text stands where each output would go, so any write to it would show when the
    // contents are compared below.
    WriteFile(dir / "a.opus", "precious");
    WriteFile(dir / "b.wav", "precious too");
    WriteFile(dir / "self.opus.unreadable", "");
    AddFiles(Strings({U(dir / "b.opus"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    Click(Control::Encode);
    EXPECT_EQ(Rows(), Strings({"", U(dir / "a.wav"), "     Warning : Won't overwrite " + U(dir / "a.opus"), "",
                               U(dir / "b.opus"), "     Warning : Can't Opus encode an Opus file"}));
    Click(Control::Clear);
    Click(Control::SelectAll);
    Click(Control::Decode);
    EXPECT_EQ(Rows(), Strings({"", U(dir / "a.wav"), "     Warning : Can't Opus decode a non-Opus file", "",
                               U(dir / "b.opus"), "     Warning : Won't overwrite " + U(dir / "b.wav")}));
    EXPECT_EQ(ReadFile(dir / "a.opus"), "precious");
    EXPECT_EQ(ReadFile(dir / "b.wav"), "precious too");

    // An input that is its own output: an unreadable .opus file counts as
    // unknown and would be encoded onto itself.
    Click(Control::RemoveAll);
    // Listed while it does not exist yet, then created. Its output name swaps the extension for
    // .opus, which gives the very same path, so the rule against overwriting is what protects the
    // input.
    AddFiles(Strings({U(dir / "ghost.opus")}));
    WriteFile(dir / "ghost.opus", "appeared after it was added");
    Click(Control::SelectAll);
    Click(Control::Encode);
    EXPECT_EQ(Rows(), Strings({"", U(dir / "ghost.opus"), "     Warning : Won't overwrite " + U(dir / "ghost.opus")}));
    EXPECT_EQ(ReadFile(dir / "ghost.opus"), "appeared after it was added");
}

TEST_F(OperationsTest, AwkwardFileNamesAreEncodedAndDecoded)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    // Two folders keep the directions apart: enc already holds the .wav inputs, so decoding there
    // would be refused as overwriting them.
    mkdir((dir / "enc").c_str(), 0755);
    mkdir((dir / "dec").c_str(), 0755);
    // Names that change meaning in a shell or inside quotes unless they are escaped: spaces, both
    // kinds of quote, backslashes, a dollar sign, backticks, parentheses and an ampersand.
    const char* names[] = {"with space",
                           "Don't Stop",
                           "say \"hi\"",
                           "back\\slash",
                           "ends in backslash\\",
                           "\xC3\xA9 \xC3\xBC",
                           "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                           "\xF0\x9F\x8E\xB5",
                           "$HOME `id`",
                           "(a) & b"};
    wxArrayString inputs;
    for (const char* name : names) {
        // A name ending in a backslash has no extension at all.
        const std::string file = std::string(name).back() == '\\' ? name : std::string(name) + ".wav";
        MakeAudio(dir / ("enc/" + file));
        inputs.Add(U(dir / ("enc/" + file)));
    }
    OpenFrame();
    AddFiles(inputs);
    Click(Control::SelectAll);
    Click(Control::Encode);
    EXPECT_EQ(Blocks().size(), std::size(names));
    for (const char* name : names) {
        // The output is the name plus .opus in each case: it replaces .wav, and is appended to the
        // name that has no extension.
        const std::string encoded = dir / ("enc/" + std::string(name) + ".opus");
        // The block count above would also be met by refused files, so each output is checked by
        // itself, and the copy that follows needs it to exist.
        ASSERT_TRUE(ToolAccepts("opusinfo", encoded)) << name << "\n" << testing::PrintToString(Rows());
        ASSERT_EQ(Shell("cp " + ShellQuote(encoded) + " " + ShellQuote(dir / ("dec/" + std::string(name) + ".opus"))),
                  0);
    }

    Click(Control::RemoveAll);
    wxArrayString opusFiles;
    for (const char* name : names)
        opusFiles.Add(U(dir / ("dec/" + std::string(name) + ".opus")));
    AddFiles(opusFiles);
    Click(Control::SelectAll);
    Click(Control::Decode);
    EXPECT_EQ(Blocks().size(), std::size(names));
    for (const char* name : names)
        EXPECT_TRUE(ToolAccepts("soxi", dir / ("dec/" + std::string(name) + ".wav"))) << name;
}

// An MP3 is encoded through ffmpeg, which the window asks for once a run
// when it is neither stored nor on PATH; without it the MP3 says so and the
// WAV is encoded. Info on the MP3 asks ffprobe.
TEST_F(OperationsTest, AnMP3GoesThroughFFmpegWhichIsAskedForWhenMissing)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();
    MakeAudio(dir / "b.wav");
    // ffmpeg is called by its bare name, so this has to happen before PATH is replaced below. The
    // title is looked for again in the information at the end.
    ASSERT_EQ(Shell("ffmpeg -v error -i " + ShellQuote(dir / "b.wav") + " -c:a libmp3lame -metadata title=Song " +
                    ShellQuote(dir / "a.mp3")),
              0);
    MakeAudio(dir / "c.wav");
    // A second file that needs ffmpeg, to show that the question is asked once for the run and not
    // once for each file.
    ASSERT_EQ(Shell("ffmpeg -v error -i " + ShellQuote(dir / "c.wav") + " -c:a libvorbis " + ShellQuote(dir / "c.ogg")),
              0);
    ScopedEnv noTools("PATH", dir / "no-tools");
    AddFiles(Strings({U(dir / "c.ogg"), U(dir / "b.wav"), U(dir / "a.mp3")}));
    const std::vector<FileDialogRequest>& asked = dialogRequests;
    // The one cancelled question settles both a.mp3 and c.ogg for this run, whereas a cancelled
    // opusdec is asked for again at the next file.
    RunOnAll(Control::Encode, {FileDialogAnswer()});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Location of ffmpeg");
    EXPECT_EQ(asked[0].wildcard, "FFmpeg ( ffmpeg )|ffmpeg");
    auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
    EXPECT_EQ(blocks[0],
              Strings({"", U(dir / "a.mp3"), "     Warning : " + U(dir / "a.mp3") + " needs ffmpeg to be read"}));
    EXPECT_EQ(blocks[1][1], Command("opusenc", dir / "b.wav", "", dir / "b.opus"));
    EXPECT_EQ(blocks[2],
              Strings({"", U(dir / "c.ogg"), "     Warning : " + U(dir / "c.ogg") + " needs ffmpeg to be read"}));
    // Nothing is stored after the cancel, which is why the next run asks again.
    EXPECT_FALSE(iniHandler->HasKey("FFmpeg"));

    Click(Control::Clear);
    RunOnAll(Control::Encode, {ChosenFile("/usr/bin/ffmpeg")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(iniHandler->GetValue("FFmpeg"), "/usr/bin/ffmpeg");
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u) << testing::PrintToString(Rows());
    EXPECT_TRUE(blocks[0][1].StartsWith("\"/usr/bin/ffmpeg\" -nostdin ")) << blocks[0][1];
    // Reads as a pipe: ffmpeg writes to its standard output, then opusenc takes "-" as its input
    // and "-" as its output, which is sent to the file. Only the two ends of the row are compared,
    // leaving ffmpeg's other arguments open.
    EXPECT_TRUE(blocks[0][1].EndsWith(" - | \"/usr/bin/opusenc\"  -- - - > " + QuoteArg(U(dir / "a.opus"))))
        << blocks[0][1];
    EXPECT_TRUE(Contains(blocks[0], "Encoding complete")) << testing::PrintToString(blocks[0]);
    // The first run already made b.opus, so this time the WAV is refused while the other two go
    // through.
    EXPECT_EQ(blocks[1], Strings({"", U(dir / "b.wav"), "     Warning : Won't overwrite " + U(dir / "b.opus")}));
    EXPECT_TRUE(ToolAccepts("/usr/bin/opusinfo", dir / "a.opus"));
    EXPECT_TRUE(ToolAccepts("/usr/bin/opusinfo", dir / "c.opus"));

    Click(Control::Clear);
    Click(Control::RemoveAll);
    AddFiles(Strings({U(dir / "a.mp3")}));
    // No answer is supplied: ffprobe has to be found without a question, although PATH is still
    // replaced.
    RunOnAll(Control::Info, {});
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u) << testing::PrintToString(Rows());
    EXPECT_TRUE(blocks[0][1].StartsWith("\"/usr/bin/ffprobe\" -hide_banner ")) << blocks[0][1];
    // The "file:" prefix makes ffprobe treat what follows as a plain path, even where a colon in
    // it could be read as a protocol.
    EXPECT_TRUE(blocks[0][1].EndsWith(" " + QuoteArg("file:" + U(dir / "a.mp3")))) << blocks[0][1];
    EXPECT_TRUE(Contains(blocks[0], "Audio: mp3")) << testing::PrintToString(blocks[0]);
    EXPECT_TRUE(Contains(blocks[0], "Song")) << testing::PrintToString(blocks[0]);
}
