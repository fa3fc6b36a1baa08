#include "command/CommandArgs.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/LogRecorder.h"
#include "support/Shell.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <utility>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace
{
enum class Act
{
    Tick,
    Untick,
    Type,
    Pick
};

struct Step
{
    Act act;
    Control control;
    const char* text; // typed text, as UTF-8
    int item;         // picked item
    const char* args; // "Command Args" afterwards
};

struct OptionCase
{
    const char* name;
    std::vector<Step> steps;
    const char* encoder; // stored encoder text at the end
    const char* decoder; // stored decoder text at the end
};

Step TickStep(Control box, const char* args)
{
    return {Act::Tick, box, "", 0, args};
}
Step UntickStep(Control box, const char* args)
{
    return {Act::Untick, box, "", 0, args};
}
Step TypeStep(Control field, const char* text, const char* args)
{
    return {Act::Type, field, text, 0, args};
}
Step PickStep(Control choice, int item, const char* args)
{
    return {Act::Pick, choice, "", item, args};
}

// The encoder's and the decoder's texts, from UTF-8.
std::pair<wxString, wxString> Texts(const char* encoder, const char* decoder)
{
    return {wxString::FromUTF8(encoder), wxString::FromUTF8(decoder)};
}

// Every option: its box and its field or choice, or the panel for a box
// that has neither.
const std::pair<Control, Control> kOptionControls[] = {
    {Control::BitrateBox, Control::BitrateText},
    {Control::EncodingBox, Control::EncodingChoice},
    {Control::ComplexityBox, Control::ComplexityChoice},
    {Control::FramesizeBox, Control::FramesizeChoice},
    {Control::DownmixBox, Control::DownmixChoice},
    {Control::ArtistBox, Control::ArtistText},
    {Control::TitleBox, Control::TitleText},
    {Control::ExtraBox, Control::ExtraText},
    {Control::RateBox, Control::RateText},
    {Control::GainBox, Control::GainText},
    {Control::NoDitherBox, Control::OptionsPanel},
    {Control::ForceWavBox, Control::OptionsPanel},
};

// Offers the bytes as UTF-8 text in a selection of the display, as another
// program may, while it lives: the toolkit's own clipboard would end a text
// at a NUL.
class SelectionOwner
{
public:
    SelectionOwner(GdkAtom selection, std::string bytes)
        : m_clipboard(gtk_clipboard_get(selection)), m_bytes(std::move(bytes))
    {
        static const GtkTargetEntry targets[] = {{const_cast<gchar*>("UTF8_STRING"), 0, 0},
                                                 {const_cast<gchar*>("text/plain;charset=utf-8"), 0, 0}};
        m_owned = gtk_clipboard_set_with_data(m_clipboard, targets, G_N_ELEMENTS(targets), Give, Lost, this);
    }
    ~SelectionOwner()
    {
        if (m_owned)
            gtk_clipboard_clear(m_clipboard);
    }
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;
    bool Owned() const { return m_owned; }

private:
    static void Give(GtkClipboard*, GtkSelectionData* data, guint, gpointer self)
    {
        const std::string& bytes = static_cast<SelectionOwner*>(self)->m_bytes;
        gtk_selection_data_set(data, gdk_atom_intern_static_string("UTF8_STRING"), 8,
                               reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
    }
    static void Lost(GtkClipboard*, gpointer self) { static_cast<SelectionOwner*>(self)->m_owned = false; }

    GtkClipboard* m_clipboard;
    std::string m_bytes;
    bool m_owned = false;
};

class OptionsTest : public FrameFixture
{
protected:
    // What the option controls show, one line per option.
    std::vector<std::string> Snapshot()
    {
        std::vector<std::string> lines;
        for (const auto& [box, companion] : kOptionControls) {
            std::string line = ControlName(box);
            line += Find<wxCheckBox>(box)->IsChecked() ? " ticked" : " unticked";
            if (companion == Control::OptionsPanel) {
                lines.push_back(line);
                continue;
            }
            auto* window = Find<wxWindow>(companion);
            line += window->IsEnabled() ? ", enabled" : ", disabled";
            if (auto* text = dynamic_cast<wxTextCtrl*>(window))
                line += ", text \"" + Utf8(text->GetValue()) + "\"";
            if (auto* choice = dynamic_cast<wxChoice*>(window))
                line += ", pick " + std::to_string(choice->GetSelection());
            lines.push_back(line);
        }
        return lines;
    }

    // The snapshot of a window opened on settings without options.
    std::vector<std::string> DefaultSnapshot()
    {
        TempDir fresh;
        ScopedCwd inFresh(fresh.Path());
        OpenFrame();
        const std::vector<std::string> lines = Snapshot();
        CloseFrame();
        return lines;
    }

    // The argument texts the options give the tools: the encoder's, then
    // the decoder's.
    std::pair<wxString, wxString> ToolArgs()
    {
        return {commandArgs->GetArgs(CommandMode::Encode), commandArgs->GetArgs(CommandMode::Decode)};
    }

    // The window opened on a settings file whose only usable option is the
    // title, "T": every other option starts at its default.
    void ExpectOnlyTheTitleStored(const std::vector<std::string>& defaults)
    {
        std::vector<std::string> expected = defaults;
        expected[6] = ControlName(Control::TitleBox) + std::string(" ticked, enabled, text \"T\"");
        EXPECT_EQ(Snapshot(), expected);
        EXPECT_EQ(ToolArgs(), Texts(" --title \"T\" ", ""));
    }

    void Perform(const Step& step)
    {
        SCOPED_TRACE(ControlName(step.control));
        switch (step.act) {
        case Act::Tick:
            SetChecked(step.control, true);
            break;
        case Act::Untick:
            SetChecked(step.control, false);
            break;
        case Act::Type:
            Type(step.control, wxString::FromUTF8(step.text));
            break;
        case Act::Pick:
            Pick(step.control, step.item);
            break;
        }
    }
};
} // namespace

TEST_F(OptionsTest, EachControlShowsItsToolsArgumentText)
{
    const OptionCase cases[] = {
        {"bitrate on and off",
         {TickStep(Control::BitrateBox, " --bitrate 96 "), UntickStep(Control::BitrateBox, "")},
         "",
         ""},
        {"bitrate emptied keystroke by keystroke",
         {TickStep(Control::BitrateBox, " --bitrate 96 "), TypeStep(Control::BitrateText, "9", " --bitrate 9 "),
          TypeStep(Control::BitrateText, "", ""), TypeStep(Control::BitrateText, "1", " --bitrate 1 ")},
         " --bitrate 1 ",
         ""},
        {"bitrate and encoding, hcbr replaces vbr",
         {TickStep(Control::BitrateBox, " --bitrate 96 "), TickStep(Control::EncodingBox, " --bitrate 96  --vbr  "),
          PickStep(Control::EncodingChoice, 2, " --bitrate 96  --hard-cbr  "),
          PickStep(Control::EncodingChoice, 1, " --bitrate 96  --cvbr  "),
          UntickStep(Control::EncodingBox, " --bitrate 96 ")},
         " --bitrate 96 ",
         ""},
        {"extra always comes first",
         {TickStep(Control::BitrateBox, " --bitrate 96 "), TickStep(Control::ExtraBox, "    --bitrate 96 "),
          TypeStep(Control::ExtraText, "--comment tag=value", "  --comment tag=value  --bitrate 96 ")},
         "  --comment tag=value  --bitrate 96 ",
         ""},
        {"empty extra is three spaces", {TickStep(Control::ExtraBox, "   ")}, "   ", ""},
        {"force wav and rate",
         {TickStep(Control::ForceWavBox, " --force-wav  "), TickStep(Control::RateBox, " --force-wav   --rate 48000 ")},
         "",
         " --force-wav   --rate 48000 "},
        {"an option shows only its own tool's text",
         {TickStep(Control::BitrateBox, " --bitrate 96 "), TickStep(Control::GainBox, " --gain 0 "),
          TypeStep(Control::GainText, "-3", " --gain -3 ")},
         " --bitrate 96 ",
         " --gain -3 "},
        {"no dither leaves the encoder entries stored",
         {TickStep(Control::BitrateBox, " --bitrate 96 "),
          TickStep(Control::ComplexityBox, " --bitrate 96  --comp 10 "),
          TickStep(Control::NoDitherBox, " --no-dither  ")},
         " --bitrate 96  --comp 10 ",
         " --no-dither  "},
        {"downmix needs a pick after every tick",
         {TickStep(Control::DownmixBox, ""), PickStep(Control::DownmixChoice, 1, " --downmix-stereo  "),
          UntickStep(Control::DownmixBox, ""), TickStep(Control::DownmixBox, ""),
          PickStep(Control::DownmixChoice, 0, " --downmix-mono  ")},
         " --downmix-mono  ",
         ""},
        {"complexity and framesize keep their pick while unticked",
         {TickStep(Control::ComplexityBox, " --comp 10 "), PickStep(Control::ComplexityChoice, 3, " --comp 3 "),
          UntickStep(Control::ComplexityBox, ""), TickStep(Control::ComplexityBox, " --comp 3 "),
          TickStep(Control::FramesizeBox, " --comp 3  --framesize 20 "),
          PickStep(Control::FramesizeChoice, 0, " --comp 3  --framesize 2.5 ")},
         " --comp 3  --framesize 2.5 ",
         ""},
        {"title after bitrate whatever the order of ticking",
         {TickStep(Control::TitleBox, ""), TypeStep(Control::TitleText, "T", " --title \"T\" "),
          TickStep(Control::BitrateBox, " --bitrate 96  --title \"T\" ")},
         " --bitrate 96  --title \"T\" ",
         ""},
        {"artist of spaces is quoted and kept",
         {TickStep(Control::ArtistBox, ""), TypeStep(Control::ArtistText, "   ", " --artist \"   \" ")},
         " --artist \"   \" ",
         ""},
        {"artist reaches the tag as typed",
         {TickStep(Control::ArtistBox, ""),
          TypeStep(Control::ArtistText, "Say \"Hi\" \\o/", " --artist \"Say \\\"Hi\\\" \\\\o/\" ")},
         " --artist \"Say \\\"Hi\\\" \\\\o/\" ",
         ""},
        {"text kept while unticked comes back",
         {TickStep(Control::RateBox, " --rate 48000 "), TypeStep(Control::RateText, "44100", " --rate 44100 "),
          UntickStep(Control::RateBox, ""), TickStep(Control::RateBox, " --rate 44100 ")},
         "",
         " --rate 44100 "},
    };

    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no option remembered.
        unlink((dir / "zendrel.ini").c_str());
        OpenFrame();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(ControlName(step.control));
            Perform(step);
            EXPECT_EQ(Args(), wxString::FromUTF8(step.args));
            // A field or choice is enabled exactly while its box is ticked.
            for (const auto& [box, companion] : kOptionControls)
                if (companion != Control::OptionsPanel) {
                    EXPECT_EQ(Find<wxWindow>(companion)->IsEnabled(), Find<wxCheckBox>(box)->IsChecked())
                        << ControlName(companion);
                }
        }
        EXPECT_EQ(ToolArgs(), Texts(c.encoder, c.decoder));
        CloseFrame();
    }
}

TEST_F(OptionsTest, DownmixUntickClearsItsChoice)
{
    OpenFrame();
    SetChecked(Control::DownmixBox, true);
    Pick(Control::DownmixChoice, 1);
    SetChecked(Control::DownmixBox, false);
    EXPECT_EQ(Find<wxChoice>(Control::DownmixChoice)->GetSelection(), wxNOT_FOUND);
    // Encoding keeps its pick: it always has one.
    SetChecked(Control::EncodingBox, true);
    Pick(Control::EncodingChoice, 2);
    SetChecked(Control::EncodingBox, false);
    EXPECT_EQ(Find<wxChoice>(Control::EncodingChoice)->GetSelection(), 2);
}

// Protects against options being lost at a restart, or coming back other
// than they were left: each kind of option, its tick, its text or pick, and
// the argument entry it gives.
TEST_F(OptionsTest, ARestartRestoresEachKindOfOption)
{
    const struct
    {
        const char* name;
        std::vector<Step> steps; // their argument texts are not checked here
        const char* settings;    // the file written at close
        const char* args;        // "Command Args" after the restart
    } cases[] = {
        {"a field ticked with a text typed",
         {TickStep(Control::BitrateBox, ""), TypeStep(Control::BitrateText, "128", "")},
         "OptionBitrate = on 128\r\n",
         " --bitrate 128 "},
        {"a field's text kept while unticked",
         {TickStep(Control::RateBox, ""), TypeStep(Control::RateText, "44100", ""), UntickStep(Control::RateBox, "")},
         "OptionRate = off 44100\r\n",
         ""},
        {"a quoted field with quotes and spaces around",
         {TickStep(Control::ArtistBox, ""), TypeStep(Control::ArtistText, "  Say \"Hi\" ", "")},
         "OptionArtist = on   Say \"Hi\" \r\n",
         " --artist \"  Say \\\"Hi\\\" \" "},
        {"an empty extra field", {TickStep(Control::ExtraBox, "")}, "OptionExtra = on \r\n", "   "},
        {"a choice whose item ends the name",
         {TickStep(Control::EncodingBox, ""), PickStep(Control::EncodingChoice, 2, "")},
         "OptionEncoding = on hcbr\r\n",
         " --hard-cbr  "},
        {"a choice whose item is the value, unticked after a pick",
         {TickStep(Control::ComplexityBox, ""), PickStep(Control::ComplexityChoice, 3, ""),
          UntickStep(Control::ComplexityBox, "")},
         "OptionComplexity = off 3\r\n",
         ""},
        {"downmix picked",
         {TickStep(Control::DownmixBox, ""), PickStep(Control::DownmixChoice, 0, "")},
         "OptionDownmix = on mono\r\n",
         " --downmix-mono  "},
        {"downmix ticked with no pick", {TickStep(Control::DownmixBox, "")}, "OptionDownmix = on\r\n", ""},
        {"two flags",
         {TickStep(Control::NoDitherBox, ""), TickStep(Control::ForceWavBox, "")},
         "OptionForceWav = on\r\nOptionNoDither = on\r\n",
         " --force-wav   --no-dither  "},
        {"options of both tools: the encoder's are shown",
         {TickStep(Control::GainBox, ""), TypeStep(Control::GainText, "-6", ""), TickStep(Control::FramesizeBox, ""),
          PickStep(Control::FramesizeChoice, 5, "")},
         "OptionFramesize = on 60\r\nOptionGain = on -6\r\n",
         " --framesize 60 "},
        {"decoder options alone are shown",
         {TickStep(Control::NoDitherBox, "")},
         "OptionNoDither = on\r\n",
         " --no-dither  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / "zendrel.ini").c_str());
        OpenFrame();
        for (const Step& step : c.steps)
            Perform(step);
        const std::vector<std::string> left = Snapshot();
        const std::pair<wxString, wxString> args = ToolArgs();
        CloseFrame();
        EXPECT_EQ(ReadSettings(), c.settings);

        OpenFrame();
        EXPECT_EQ(Snapshot(), left);
        EXPECT_EQ(Args(), wxString::FromUTF8(c.args));
        EXPECT_EQ(ToolArgs(), args);
        CloseFrame();
        EXPECT_EQ(ReadSettings(), c.settings) << "a session that changed nothing";
    }
}

// Protects against the settings file changing in a session that leaves the
// options as they were: each line comes back as it was read, a key the
// window cannot read included.
TEST_F(OptionsTest, ASessionThatLeavesTheOptionsAloneRewritesTheFileAsItWas)
{
    const std::string files[] = {
        "",
        "ExeDir = /usr/bin\r\nForeign = kept\r\nMusicDir = /m\xE9sica\r\nOpusEnc = /usr/bin/opusenc\r\n",
        "Jobs = 2\r\nOptionArtist = on A\r\nOptionBitrate = banana\r\nOptionDownmix = on stereo\r\n"
        "OptionGain = off 0\r\nOptionNoDither = on\r\nZzz = z\r\n",
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } sessions[] = {
        {"nothing done", {}},
        {"options changed and changed back",
         {TickStep(Control::BitrateBox, ""), TypeStep(Control::BitrateText, "12", ""),
          TypeStep(Control::BitrateText, "96", ""), UntickStep(Control::BitrateBox, ""),
          TickStep(Control::ComplexityBox, ""), PickStep(Control::ComplexityChoice, 0, ""),
          PickStep(Control::ComplexityChoice, 10, ""), UntickStep(Control::ComplexityBox, ""),
          TickStep(Control::ForceWavBox, ""), UntickStep(Control::ForceWavBox, "")}},
    };
    for (const std::string& file : files) {
        for (const auto& session : sessions) {
            SCOPED_TRACE(session.name + (" on " + testing::PrintToString(file)));
            unlink((dir / "zendrel.ini").c_str());
            if (!file.empty())
                WriteFile(dir / "zendrel.ini", file);
            OpenFrame();
            for (const Step& step : session.steps)
                Perform(step);
            CloseFrame();
            EXPECT_EQ(ReadSettings(), file);
        }
    }
}

// Protects against a key staying when its option is back at the default,
// so that the next start would bring the old state back.
TEST_F(OptionsTest, AKeyWhoseOptionIsBackAtTheDefaultIsRemoved)
{
    WriteFile(dir / "zendrel.ini", "ExeDir = /usr/bin\r\nOptionBitrate = on 128\r\nOptionDownmix = on stereo\r\n"
                                   "OptionNoDither = on\r\nOptionRate = off 44100\r\nZzz = kept\r\n");
    OpenFrame();
    Type(Control::BitrateText, "96");
    SetChecked(Control::BitrateBox, false);
    SetChecked(Control::DownmixBox, false);
    SetChecked(Control::NoDitherBox, false);
    SetChecked(Control::RateBox, true);
    Type(Control::RateText, "48000");
    SetChecked(Control::RateBox, false);
    EXPECT_EQ(Args(), "");
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "ExeDir = /usr/bin\r\nZzz = kept\r\n");
}

// File > Reset Options brings every control, the argument text and the
// argument entries back to the start of a window without options, and the
// options' keys go at close.
TEST_F(OptionsTest, ResetOptionsBringsEveryOptionBackToItsDefault)
{
    const std::vector<std::string> defaults = DefaultSnapshot();
    WriteFile(dir / "zendrel.ini",
              "Foreign = kept\r\nOptionArtist = off A\r\nOptionBitrate = on 128\r\nOptionComplexity = on 3\r\n"
              "OptionDownmix = on mono\r\nOptionEncoding = off cvbr\r\nOptionExtra = on --comment a=b\r\n"
              "OptionForceWav = on\r\nOptionFramesize = on 2.5\r\nOptionGain = on -3\r\nOptionNoDither = on\r\n"
              "OptionRate = off 8000\r\nOptionTitle = on T\r\n");
    OpenFrame();
    EXPECT_NE(Snapshot(), defaults);
    EXPECT_NE(Args(), "");

    // In the File menu, before the separator, enabled as the options are.
    wxMenu* fileMenu = frame->GetMenuBar()->GetMenu(0);
    const wxMenuItemList& items = fileMenu->GetMenuItems();
    int reset = -1, separator = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->GetId() == MenuId(MenuItem::ResetOptions))
            reset = static_cast<int>(i);
        if (items[i]->IsSeparator() && separator < 0)
            separator = static_cast<int>(i);
    }
    ASSERT_GE(reset, 0);
    EXPECT_LT(reset, separator);
    EXPECT_EQ(items[static_cast<size_t>(reset)]->GetItemLabelText(), "Reset Options");
    EXPECT_TRUE(fileMenu->IsEnabled(MenuId(MenuItem::ResetOptions)));

    Menu(MenuId(MenuItem::ResetOptions));
    EXPECT_EQ(Snapshot(), defaults);
    EXPECT_EQ(Args(), "");
    EXPECT_EQ(ToolArgs(), Texts("", ""));
    // The options work on from there.
    SetChecked(Control::GainBox, true);
    EXPECT_EQ(Args(), " --gain 0 ");
    SetChecked(Control::GainBox, false);
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "Foreign = kept\r\n");
}

// Downmix has no pick until one is made after each tick, restored or not.
TEST_F(OptionsTest, DownmixIsPickedAnewAfterARestart)
{
    WriteFile(dir / "zendrel.ini", "OptionDownmix = on stereo\r\n");
    OpenFrame();
    auto* choice = Find<wxChoice>(Control::DownmixChoice);
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(Args(), " --downmix-stereo  ");
    SetChecked(Control::DownmixBox, false);
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    SetChecked(Control::DownmixBox, true);
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Args(), "");
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "OptionDownmix = on\r\n");

    OpenFrame();
    EXPECT_TRUE(Find<wxCheckBox>(Control::DownmixBox)->IsChecked());
    EXPECT_EQ(Find<wxChoice>(Control::DownmixChoice)->GetSelection(), wxNOT_FOUND);
    Pick(Control::DownmixChoice, 0);
    EXPECT_EQ(Args(), " --downmix-mono  ");
    CloseFrame();
}

// Protects against a settings value the window could not have made
// becoming an argument: the option starts at its default, the others as
// stored, and the value is left in the file as it was.
TEST_F(OptionsTest, AnInvalidStoredValueStartsTheOptionAtItsDefault)
{
    const std::vector<std::string> defaults = DefaultSnapshot();
    const char* lines[] = {
        "OptionEncoding = on xbr\r\n",    "OptionComplexity = on 11\r\n", "OptionComplexity = on\r\n",
        "OptionFramesize = on 2,5\r\n",   "OptionDownmix = on quad\r\n",  "OptionDownmix = off stereo\r\n",
        "OptionBitrate = on 1234567\r\n", "OptionBitrate = yes\r\n",      "OptionNoDither = on please\r\n",
        "OptionGain = \xE9t\xE9 -3\r\n",  "OptionForceWav = 1\r\n",       "OptionRate = \r\n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::string file = std::string(line) + "OptionTitle = on T\r\n";
        WriteFile(dir / "zendrel.ini", file);
        OpenFrame();
        ExpectOnlyTheTitleStored(defaults);
        CloseFrame();
        EXPECT_EQ(ReadSettings(), file);
    }
}

// Protects against a NUL in a stored value being cut off silently: GTK
// shows a field's text up to the NUL, and the tool would get only that.
// The window starts the option at its default, says so once on standard
// error with the key, and leaves the line in the file as it was.
TEST_F(OptionsTest, AStoredValueWithANulStartsAtTheDefaultAndIsSaid)
{
    using namespace std::string_literals;
    const std::vector<std::string> defaults = DefaultSnapshot();
    const struct
    {
        const char* key;
        std::string value;
    } cases[] = {
        {"OptionArtist", "on A\0B"s},
        {"OptionBitrate", "on 64\0"s},
        {"OptionFramesize", "on 40\0"s},
        {"OptionForceWav", "on\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string file = std::string(c.key) + " = " + c.value + "\r\nOptionTitle = on T\r\n";
        WriteFile(dir / "zendrel.ini", file);
        LogRecorder log;
        OpenFrame();
        ExpectOnlyTheTitleStored(defaults);
        CloseFrame();
        EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing(c.key).size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(ReadSettings(), file);
    }
}

// Protects against a paste into a field being cut at a NUL without a word,
// as GTK pastes: by the keys or with the middle button, such a paste is
// refused, standard error and the status bar say so, and the field keeps
// its text. A paste without a NUL goes in as before.
TEST_F(OptionsTest, APasteWithANulIsRefusedAndSaid)
{
    using namespace std::string_literals;
    const struct
    {
        const char* name;
        GdkAtom selection;
        std::function<bool(wxTextCtrl*)> paste; // false when the window took no input
    } ways[] = {
        {"Ctrl+V", GDK_SELECTION_CLIPBOARD, [this](wxTextCtrl*) { return PressKey('V', wxMOD_CONTROL); }},
        {"the middle button", GDK_SELECTION_PRIMARY,
         [](wxTextCtrl* field) {
             const wxRect rect = field->GetScreenRect();
             wxUIActionSimulator mouse;
             return mouse.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2) &&
                    mouse.MouseClick(wxMOUSE_BTN_MIDDLE);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        WriteFile(dir / "zendrel.ini", "OptionArtist = on Old\r\n");
        LogRecorder log;
        OpenFrame();
        auto* field = Find<wxTextCtrl>(Control::ArtistText);
        // Focused, a field selects its text and offers it as the primary
        // selection: the paste goes after it instead.
        ASSERT_TRUE(GiveFocus(field));
        field->SetInsertionPointEnd();
        {
            SelectionOwner owner(way.selection, "A\0B"s);
            ASSERT_TRUE(owner.Owned());
            ASSERT_TRUE(way.paste(field));
            ASSERT_TRUE(WaitUntil([&] { return !log.messages.empty() || field->GetValue() != "Old"; }, 3000));
        }
        EXPECT_EQ(field->GetValue(), "Old");
        EXPECT_EQ(Args(), " --artist \"Old\" ");
        ASSERT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        const std::string status = Utf8(frame->GetStatusBar()->GetStatusText());
        EXPECT_NE(status.find("\"Artist\""), std::string::npos) << status;
        EXPECT_NE(status.find("NUL"), std::string::npos) << status;
        EXPECT_EQ(log.Ending(status).size(), 1u) << status;

        {
            SelectionOwner owner(way.selection, "AB");
            ASSERT_TRUE(owner.Owned());
            ASSERT_TRUE(way.paste(field));
            EXPECT_TRUE(WaitUntil([&] { return field->GetValue() != "Old"; }, 3000));
        }
        EXPECT_EQ(field->GetValue(), "OldAB");
        EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        CloseFrame();
        EXPECT_EQ(ReadSettings(), "OptionArtist = on OldAB\r\n");
    }
}

// Protects against a text with a line break being written as two lines,
// the second read at the next start as a setting of its own.
TEST_F(OptionsTest, ATextWithALineBreakIsNotRemembered)
{
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        WriteFile(dir / "zendrel.ini", "OptionArtist = on Old\r\nOptionTitle = on T\r\n");
        LogRecorder log;
        OpenFrame();
        const wxString text = U(std::string("x") + lineBreak + "OpusEnc = /evil");
        Type(Control::ArtistText, text);
        ASSERT_EQ(Find<wxTextCtrl>(Control::ArtistText)->GetValue(), text);
        CloseFrame();
        EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing("\"Artist\" is not remembered").size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(ReadSettings(), "OptionTitle = on T\r\n");
        OpenFrame();
        EXPECT_FALSE(Find<wxCheckBox>(Control::ArtistBox)->IsChecked());
        EXPECT_EQ(Find<wxTextCtrl>(Control::ArtistText)->GetValue(), "");
        CloseFrame();
    }
}

// The command line without a window runs with the options the window would
// open with: the same command row, byte for byte, and the settings file is
// left as it was.
TEST_F(OptionsTest, TheCommandLineRunsWithTheRememberedOptions)
{
    MakeAudio(dir / "a.wav");
    const std::string settings =
        "OptionArtist = on The \"Band\" \\o/\r\nOptionBitrate = on 64\r\nOptionComplexity = on 5\r\n"
        "OptionDownmix = on mono\r\nOptionEncoding = on cvbr\r\nOptionExtra = on --comment k=v\r\n"
        "OptionForceWav = on\r\nOptionFramesize = on 40\r\nOptionGain = off -3\r\nOptionTitle = on  \r\n"
        "OpusEnc = /usr/bin/opusenc\r\n";
    // Add File(s) stores the folder it already holds.
    WriteFile(dir / "zendrel.ini", "MusicDir = " + dir.Path() + "\r\n" + settings);
    OpenFrame();
    AddFiles(Strings({U(dir / "a.wav")}));
    RunOnAll(Control::Encode);
    const wxArrayString rows = Rows();
    CloseFrame();
    ASSERT_GE(rows.size(), 2u);
    const std::string expected = "\"/usr/bin/opusenc\"   --comment k=v  --artist \"The \\\"Band\\\" \\\\o/\"  "
                                 "--bitrate 64  --comp 5  --cvbr   --downmix-mono   --framesize 40  --title \" \"  "
                                 "-- \"" +
                                 dir / "a.wav" + "\" - > \"" + dir / "a.opus\"";
    EXPECT_EQ(Utf8(rows[1]), expected);
    EXPECT_EQ(ReadSettings(), "MusicDir = " + dir.Path() + "\r\n" + settings);

    unlink((dir / "a.opus").c_str());
    const int status =
        Shell("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuote(ZENDREL_PROGRAM) +
              " --encode " + ShellQuote(dir / "a.wav") + " >" + (dir / "out") + " 2>" + (dir / "err"));
    EXPECT_EQ(status, 0) << ReadFile(dir / "err");
    const std::string out = ReadFile(dir / "out");
    EXPECT_EQ(out.substr(0, out.find('\n', 1)), "\n" + Utf8(rows[1]));
    EXPECT_TRUE(PathExists(dir / "a.opus"));
    EXPECT_EQ(ReadSettings(), "MusicDir = " + dir.Path() + "\r\n" + settings);
}

// A number its tool does not take marks the field, as GTK marks an error,
// with the range in its tooltip; the status says which option is wrong and
// nothing runs. Once right, the field is unmarked and the run goes.
TEST_F(OptionsTest, AValueItsToolDoesNotTakeIsMarkedAndRunsNothing)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();
    MakeAudio(dir / "a.wav");
    AddFiles(Strings({U(dir / "a.wav")}));
    SetChecked(Control::BitrateBox, true);
    Type(Control::BitrateText, "abc");
    auto* bitrate = Find<wxTextCtrl>(Control::BitrateText);
    const auto marked = [bitrate] {
        return gtk_style_context_has_class(gtk_widget_get_style_context(bitrate->GetHandle()), GTK_STYLE_CLASS_ERROR) !=
               FALSE;
    };
    const auto Status = [this] { return frame->GetStatusBar()->GetStatusText(); };
    Click(Control::Encode);
    EXPECT_EQ(Status(), "Bitrate: 6 to 2048, not 'abc'");
    EXPECT_TRUE(marked());
    EXPECT_EQ(bitrate->GetToolTipText(), "6 to 2048");
    EXPECT_FALSE(PathExists(dir / "a.opus"));
    EXPECT_EQ(Rows(), Strings({U(dir / "a.wav")}));

    // Decode checks the decoder's fields only.
    Click(Control::Decode);
    EXPECT_FALSE(Status().StartsWith("Bitrate")) << Status();

    Type(Control::BitrateText, "64");
    EXPECT_FALSE(marked());
    Click(Control::SelectAll);
    Click(Control::Encode);
    EXPECT_TRUE(PathExists(dir / "a.opus"));
    EXPECT_TRUE(Status().StartsWith("Encode: 1 done in ")) << Status();
}
