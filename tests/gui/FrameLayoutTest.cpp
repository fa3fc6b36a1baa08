/*
 * Checks the main window's controls, ids, menus and sizes against tables of expected values. Each
 * table row for a control carries a StartCheck, a function built by one of the small factories and
 * called on the control once its id, parent and tooltip have been compared. The sizing tests
 * measure text in the control's own font, so they hold at other font sizes too. Since the toolkit
 * takes font scale and language from the environment at start, the last two tests run sizing tests
 * again in child processes with other variables set.
 */
#include "support/FrameFixture.h"
#include "support/TestChild.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace
{
// Adds a lookup that also checks where the control sits. It needs an open frame, so a test calls
// OpenFrame first.
class LayoutTest : public FrameFixture
{
protected:
    // The control of that fixed name, after checking its id and the name of
    // the panel it sits in.
    template <typename T> T* FindFixed(const char* name, long id, const char* parent)
    {
        // A missing control gives null without a failure from the checks here, which are skipped.
        // The caller must assert on the result before using it.
        T* control = Find<T>(name);
        if (control) {
            EXPECT_EQ(control->GetId(), id);
            EXPECT_EQ(control->GetParent()->GetName(), parent);
        }
        return control;
    }
};

// A window without a tooltip gives an empty string, so a table row can state "no tooltip" as ""
// and be compared like the others.
wxString TipOf(wxWindow* window)
{
    wxToolTip* tip = window->GetToolTip();
    return tip ? tip->GetTip() : wxString();
}

// How a control of one kind starts, beside its place and tooltip.
using StartCheck = std::function<void(wxWindow*)>;

// The label is captured by value because the returned function runs later, when the table is
// walked and the argument is gone. The cast comes first: a window of another kind ends this check
// with a message instead of a null dereference.
StartCheck EnabledButton(const wxString& label)
{
    return [label](wxWindow* window) {
        auto* button = dynamic_cast<wxButton*>(window);
        ASSERT_NE(button, nullptr) << "not a button";
        EXPECT_EQ(button->GetLabel(), label);
        EXPECT_TRUE(button->IsEnabled());
    };
}

// Works like EnabledButton, but looks at the tick and not at whether the box is enabled.
StartCheck UntickedBox(const wxString& label)
{
    return [label](wxWindow* window) {
        auto* box = dynamic_cast<wxCheckBox*>(window);
        ASSERT_NE(box, nullptr) << "not a checkbox";
        EXPECT_EQ(box->GetLabel(), label);
        EXPECT_FALSE(box->IsChecked());
    };
}

// Besides the value and the disabled state this fixes the width at exactly 100 pixels, so it suits
// only fields whose starting text needs no more room than that.
StartCheck DisabledField(const wxString& value)
{
    return [value](wxWindow* window) {
        auto* text = dynamic_cast<wxTextCtrl*>(window);
        ASSERT_NE(text, nullptr) << "not a text field";
        EXPECT_EQ(text->GetValue(), value);
        EXPECT_FALSE(text->IsEnabled());
        EXPECT_EQ(text->GetSize().GetWidth(), 100);
    };
}

// The items must match in number and order, since selected is an index into them. For the frame
// sizes index 3 is "20", and for the complexities index 10 is "10". wxNOT_FOUND stands for a
// choice with nothing selected.
StartCheck DisabledChoice(const wxArrayString& items, int selected)
{
    return [items, selected](wxWindow* window) {
        auto* choice = dynamic_cast<wxChoice*>(window);
        ASSERT_NE(choice, nullptr) << "not a choice";
        EXPECT_EQ(choice->GetStrings(), items);
        EXPECT_EQ(choice->GetSelection(), selected);
        EXPECT_FALSE(choice->IsEnabled());
    };
}

// A control holds its text: at least the size needed for it, and never
// smaller than 100 x 22.
void ExpectRoomFor(wxWindow* control, const wxSize& needed)
{
    // The two limits work separately for width and height. If 60 x 30 is needed, the control must
    // be at least 100 x 30: the fixed minimum decides the width and the text decides the height.
    const wxSize size = control->GetSize();
    EXPECT_GE(size.GetWidth(), needed.GetWidth());
    EXPECT_GE(size.GetHeight(), needed.GetHeight());
    EXPECT_GE(size.GetWidth(), 100);
    EXPECT_GE(size.GetHeight(), 22);
}
} // namespace

// Compares the freshly opened window with a table, before any input has changed a control. The
// boxes start unticked, and the fields and choices in the table start disabled.
TEST_F(LayoutTest, EveryControlStartsAsDescribed)
{
    OpenFrame();
    EXPECT_EQ(frame->GetTitle(), " Zendrel");
    // The name is this literal text, not the constant. The panel table further down uses the same
    // text to say that a panel's parent is the frame itself.
    EXPECT_EQ(frame->GetName(), "wxID_ANY");

    // One row per control: name, id, name of the parent panel, tooltip and starting state. The
    // file list and the argument field are checked separately after the loop, as no StartCheck
    // here describes them.
    const struct
    {
        const char* name;
        long id;
        const char* parent;
        const char* tooltip;
        StartCheck starts;
    } controls[] = {
        {"ID_BUTTON1", FixedId("ID_BUTTON1"), "ID_PANEL3", "", EnabledButton("&Add File(s)")},
        {"ID_BUTTON8", FixedId("ID_BUTTON8"), "ID_PANEL3", "", EnabledButton("Select A&ll")},
        {"ID_BUTTON2", FixedId("ID_BUTTON2"), "ID_PANEL3", "", EnabledButton("&Info")},
        {"ID_BUTTON3", FixedId("ID_BUTTON3"), "ID_PANEL3", "", EnabledButton("&Clear")},
        {"ID_BUTTON4", FixedId("ID_BUTTON4"), "ID_PANEL3", "", EnabledButton("&Remove")},
        {"ID_BUTTON5", FixedId("ID_BUTTON5"), "ID_PANEL3", "", EnabledButton("Remo&ve All")},
        {"ID_BUTTON6", FixedId("ID_BUTTON6"), "ID_PANEL4", "", EnabledButton("&Encode")},
        {"ID_BUTTON7", FixedId("ID_BUTTON7"), "ID_PANEL4", "", EnabledButton("&Decode")},
        {"ID_CHECKBOX1", FixedId("ID_CHECKBOX1"), "ID_PANEL4",
         "Default for >=44.1kHz input is 64kbps per mono stream, 96kbps per coupled pair.", UntickedBox("Bitrate")},
        {"ID_CHECKBOX2", FixedId("ID_CHECKBOX2"), "ID_PANEL4", "VBR ( variable bitrate ) is the default",
         UntickedBox("Encoding")},
        {"ID_CHECKBOX3", FixedId("ID_CHECKBOX3"), "ID_PANEL4", "Encoding computational complexity (0-10, default: 10).",
         UntickedBox("Complexity")},
        {"ID_CHECKBOX4", FixedId("ID_CHECKBOX4"), "ID_PANEL4", "Maximum frame size in milliseconds\ndefault: 20",
         UntickedBox("Framesize")},
        {"ID_CHECKBOX5", FixedId("ID_CHECKBOX5"), "ID_PANEL4",
         "Downmix to mono or to stereo (for more than 2 input channels)", UntickedBox("Downmix")},
        {"ID_CHECKBOX6", FixedId("ID_CHECKBOX6"), "ID_PANEL4", "Set the artist comment field for Vorbis container",
         UntickedBox("Artist")},
        {"ID_CHECKBOX7", FixedId("ID_CHECKBOX7"), "ID_PANEL4", "Set the title comment field for Vorbis container",
         UntickedBox("Title")},
        {"ID_CHECKBOX8", FixedId("ID_CHECKBOX8"), "ID_PANEL4",
         "Add other commands,\n such as --comment tag=value\n or raw file information", UntickedBox("Extra")},
        {"ID_CHECKBOX9", FixedId("ID_CHECKBOX9"), "ID_PANEL4", "Force decoding at sampling rate n Hz\n48000 is default",
         UntickedBox("Rate")},
        {"ID_CHECKBOX10", FixedId("ID_CHECKBOX10"), "ID_PANEL4", "Adjust the output volume by n dB",
         UntickedBox("Gain")},
        {"ID_CHECKBOX11", FixedId("ID_CHECKBOX11"), "ID_PANEL4", "Do not dither 16-bit output",
         UntickedBox("No Dither")},
        {"ID_CHECKBOX12", FixedId("ID_CHECKBOX12"), "ID_PANEL4", "", UntickedBox("Force WAV")},
        {"ID_TEXTCTRL1", FixedId("ID_TEXTCTRL1"), "ID_PANEL4", "Encoding bitrate in kbit/sec (6-256 per channel)",
         DisabledField("96")},
        {"ID_TEXTCTRL3", FixedId("ID_TEXTCTRL3"), "ID_PANEL4", "", DisabledField("")},
        {"ID_TEXTCTRL4", FixedId("ID_TEXTCTRL4"), "ID_PANEL4", "", DisabledField("")},
        {"ID_TEXTCTRL5", FixedId("ID_TEXTCTRL5"), "ID_PANEL4", "", DisabledField("")},
        {"ID_TEXTCTRL6", FixedId("ID_TEXTCTRL6"), "ID_PANEL4", "Sample frequency in Hz ( not KHz )",
         DisabledField("48000")},
        {"ID_TEXTCTRL7", FixedId("ID_TEXTCTRL7"), "ID_PANEL4", "Negative values make the signal quieter",
         DisabledField("0")},
        {"ID_CHOICE1", FixedId("ID_CHOICE1"), "ID_PANEL4",
         "Variable Bit Rate\nConstrained Variable Bit Rate\nHard Constant Bit Rate",
         DisabledChoice(Strings({"vbr", "cvbr", "hcbr"}), 0)},
        {"ID_CHOICE2", FixedId("ID_CHOICE2"), "ID_PANEL4",
         "Zero gives the fastest encodes but lower quality, while 10 gives the highest quality but slower "
         "encoding.",
         DisabledChoice(Strings({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), 10)},
        {"ID_CHOICE3", FixedId("ID_CHOICE3"), "ID_PANEL4",
         "Smaller framesizes achieve lower latency but less quality at a given bitrate",
         DisabledChoice(Strings({"2.5", "5", "10", "20", "40", "60"}), 3)},
        {"ID_CHOICE4", FixedId("ID_CHOICE4"), "ID_PANEL4", "",
         DisabledChoice(Strings({"mono", "stereo"}), wxNOT_FOUND)},
    };
    // The trace adds the control's name to each failure, including those raised inside FindFixed
    // and the StartCheck. A missing control stops the whole test, while a wrong property lets the
    // remaining rows run.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = FindFixed<wxWindow>(c.name, c.id, c.parent);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(TipOf(control), c.tooltip);
        c.starts(control);
    }

    auto* list = List();
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_TRUE(list->HasFlag(wxDV_MULTIPLE));
    EXPECT_EQ(list->GetParent()->GetName(), "ID_PANEL3");
    auto* args = Find<wxTextCtrl>("ID_TEXTCTRL2");
    EXPECT_EQ(args->GetValue(), "");
    // The field is read-only, which is not the same as disabled.
    EXPECT_FALSE(args->IsEditable());
    EXPECT_EQ(args->GetParent()->GetName(), "ID_PANEL2");

    // Pairs each panel with its parent: panels 1 and 2 sit in the frame, and panels 3 and 4 sit
    // inside panel 1.
    const std::pair<const char*, const char*> panels[] = {
        {"ID_PANEL1", "wxID_ANY"}, {"ID_PANEL2", "wxID_ANY"}, {"ID_PANEL3", "ID_PANEL1"}, {"ID_PANEL4", "ID_PANEL1"}};
    for (const auto& [name, parent] : panels) {
        auto* panel = Find<wxPanel>(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetParent()->GetName(), parent) << name;
    }

    auto* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetName(), "ID_STATUSBAR1");
    EXPECT_EQ(status->GetId(), FixedId("ID_STATUSBAR1"));
    EXPECT_EQ(status->GetFieldsCount(), 2); // the text, and the progress while a run lasts
    EXPECT_EQ(status->GetStatusText(), "");
}

// Needs no window, because the ids can be asked for without one. A control or menu item that gets
// a new id must be added to this list by hand to be covered.
TEST_F(LayoutTest, IdsAreDistinct)
{
    const long ids[] = {
        FixedId("ID_LISTBOX1"),   FixedId("ID_BUTTON1"),    FixedId("ID_BUTTON8"),    FixedId("ID_BUTTON2"),
        FixedId("ID_BUTTON3"),    FixedId("ID_BUTTON4"),    FixedId("ID_BUTTON5"),    FixedId("ID_PANEL3"),
        FixedId("ID_CHECKBOX1"),  FixedId("ID_TEXTCTRL1"),  FixedId("ID_CHECKBOX2"),  FixedId("ID_CHOICE1"),
        FixedId("ID_CHECKBOX3"),  FixedId("ID_CHOICE2"),    FixedId("ID_CHECKBOX4"),  FixedId("ID_CHOICE3"),
        FixedId("ID_CHECKBOX5"),  FixedId("ID_CHOICE4"),    FixedId("ID_CHECKBOX6"),  FixedId("ID_TEXTCTRL3"),
        FixedId("ID_CHECKBOX7"),  FixedId("ID_TEXTCTRL4"),  FixedId("ID_CHECKBOX8"),  FixedId("ID_TEXTCTRL5"),
        FixedId("ID_CHECKBOX9"),  FixedId("ID_TEXTCTRL6"),  FixedId("ID_CHECKBOX10"), FixedId("ID_TEXTCTRL7"),
        FixedId("ID_CHECKBOX11"), FixedId("ID_CHECKBOX12"), FixedId("ID_BUTTON6"),    FixedId("ID_BUTTON7"),
        FixedId("ID_PANEL4"),     FixedId("ID_PANEL1"),     FixedId("ID_TEXTCTRL2"),  FixedId("ID_PANEL2"),
        MenuId(MenuItem::Quit),   MenuId(MenuItem::About),  FixedId("ID_STATUSBAR1"), MenuId(MenuItem::AddFolder),
    };
    // A set drops duplicates, so its size equals the array's only if no id occurs twice. Two equal
    // ids among the array's entries would leave the set one smaller.
    const std::set<long> distinct(std::begin(ids), std::end(ids));
    EXPECT_EQ(distinct.size(), std::size(ids));
    // wxWidgets gives stock ids its own labels and meaning, and wxID_ANY asks for an automatic id,
    // so neither can serve as a fixed id to look a control up by.
    for (long id : ids)
        EXPECT_FALSE(wxIsStockID(id) || id == wxID_ANY) << id;
}

// Each role names one control of the window, by its fixed name and id.
TEST_F(LayoutTest, EveryRoleNamesItsOwnControl)
{
    // Distinct ids alone do not show that two roles lead to different windows, so the window
    // pointers are collected as well. The second member of insert's result is false when the
    // pointer was already in the set.
    OpenFrame();
    std::set<wxWindow*> found;
    for (Control role : AllControls()) {
        SCOPED_TRACE(ControlName(role));
        auto* window = Find<wxWindow>(role);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetId(), ControlId(role));
        EXPECT_TRUE(found.insert(window).second) << "a second role for the same control";
    }
}

TEST_F(LayoutTest, BitrateFieldTakesAtMostSixCharacters)
{
    // The box is ticked first because the field starts disabled and could not take the focus.
    OpenFrame();
    SetChecked(Control::BitrateBox, true);
    auto* bitrate = Find<wxTextCtrl>(Control::BitrateText);
    ASSERT_TRUE(GiveFocus(bitrate));
    // Puts the caret behind the starting text and drops any selection, so that the typed keys
    // append to it and do not replace it.
    bitrate->SetInsertionPointEnd();
    ASSERT_TRUE(TypeKeys("12345678"));
    // The field starts with "96", which leaves room for four of the eight typed characters: "96"
    // plus "1234". The keys "5678" are refused.
    EXPECT_EQ(bitrate->GetValue(), "961234");
    // The other fields have no limit.
    SetChecked(Control::ArtistBox, true);
    auto* artist = Find<wxTextCtrl>(Control::ArtistText);
    ASSERT_TRUE(GiveFocus(artist));
    ASSERT_TRUE(TypeKeys("a long artist"));
    EXPECT_EQ(artist->GetValue(), "a long artist");
}

// Looks each item up by id inside the menu it belongs to, so an item that moved to the other menu
// is not found and fails the test.
TEST_F(LayoutTest, MenusCarryTheirAcceleratorsAndHelp)
{
    OpenFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");

    // The accelerator is given as flags and key code, not as label text, because the text shown
    // for a key may depend on the language.
    const struct
    {
        long id;
        size_t menu;
        wxString label;
        const char* help;
        int accelFlags;
        int accelKey;
    } items[] = {
        {MenuId(MenuItem::AddFolder), 0, wxS("Add &Folder\u2026"), "Add the audio files inside a folder",
         wxACCEL_CTRL | wxACCEL_SHIFT, 'O'},
        {MenuId(MenuItem::Quit), 0, "&Quit", "Quit the application", wxACCEL_ALT, WXK_F4},
        {MenuId(MenuItem::About), 1, "&About", "Show info about this application", wxACCEL_NORMAL, WXK_F1},
    };
    for (const auto& i : items) {
        wxMenuItem* item = bar->GetMenu(i.menu)->FindItem(i.id);
        ASSERT_NE(item, nullptr) << i.label;
        // An item's label may carry its accelerator after a tab. Only the part before the tab is
        // compared, and a label without a tab is compared whole.
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), i.label);
        EXPECT_EQ(item->GetHelp(), i.help);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        // GetAccel returns a new object that the caller owns, or null for an item without an
        // accelerator. The unique_ptr frees it, also when an assertion leaves the test early.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr) << i.label;
        EXPECT_EQ(accel->GetFlags(), i.accelFlags) << i.label;
        EXPECT_EQ(accel->GetKeyCode(), i.accelKey) << i.label;
    }
}

TEST_F(LayoutTest, WindowNeverShrinksBelowItsFittedSizeAndGrowsTheList)
{
    OpenFrame();
    // The size at opening is the reference for the rest of the test, so it is taken before any
    // resize.
    const wxSize fitted = frame->GetSize();
    EXPECT_EQ(frame->GetMinSize(), fitted);
    auto* list = List();
    auto* options = Find<wxPanel>(Control::OptionsPanel);
    const wxSize listBefore = list->GetSize();
    const wxSize optionsBefore = options->GetSize();
    // The list must open at no less than half the width of 300 dialog units. If these come to 600
    // pixels, 300 pixels are enough. Dialog units follow the font, so the limit grows with it.
    EXPECT_GE(listBefore.GetWidth(), frame->ConvertDialogToPixels(wxSize(300, 0)).GetWidth() / 2);

    frame->SetSize(fitted.GetWidth() + 200, fitted.GetHeight() + 150);
    // The new layout arrives through later events. The wait's result is not used, because the
    // expectations below report both sizes if it runs out after three seconds.
    WaitUntil([&] { return list->GetSize().GetWidth() > listBefore.GetWidth(); }, 3000);
    EXPECT_GT(list->GetSize().GetWidth(), listBefore.GetWidth());
    EXPECT_GT(list->GetSize().GetHeight(), listBefore.GetHeight());
    // The extra space goes to the list alone: the options panel keeps its exact size, and the
    // argument panel spans the full client width.
    EXPECT_EQ(options->GetSize(), optionsBefore);
    EXPECT_EQ(Find<wxPanel>(Control::ArgsPanel)->GetSize().GetWidth(), frame->GetClientSize().GetWidth());

    // Asks for far less than the minimum size, which must win in both directions.
    frame->SetSize(50, 50);
    WaitUntil([&] { return frame->GetSize().GetWidth() >= fitted.GetWidth(); }, 3000);
    EXPECT_GE(frame->GetSize().GetWidth(), fitted.GetWidth());
    EXPECT_GE(frame->GetSize().GetHeight(), fitted.GetHeight());
}

// Each field and choice holds its text at any font size: a line of its font
// fits inside its 1-pixel frame with room to spare, its text fits its width,
// and none is smaller than 100 x 22. Run again by the test below with the
// font twice as large.
TEST_F(LayoutTest, FieldsAndChoicesHoldTheirText)
{
    OpenFrame();
    const Control fields[] = {Control::BitrateText, Control::ArtistText, Control::TitleText,
                              Control::ExtraText,   Control::RateText,   Control::GainText};
    if (std::getenv("GDK_DPI_SCALE")) {
        // Else the test would show nothing a 100 x 22 field does not.
        ASSERT_GT(Find<wxTextCtrl>(Control::BitrateText)->GetTextExtent("Wg").GetHeight() + 2, 22)
            << "the font is no larger";
    }
    // The height needed is a line of text plus 3 pixels. A 17-pixel line needs 20, so the minimum
    // of 22 decides, while a 34-pixel line needs 37 and the font decides.
    for (Control role : fields) {
        SCOPED_TRACE(ControlName(role));
        auto* field = Find<wxTextCtrl>(role);
        ASSERT_NE(field, nullptr);
        // A line of its font with a pixel to spare inside its 1-pixel frame,
        // and its text.
        ExpectRoomFor(field, wxSize(field->GetSizeFromText(field->GetValue()).GetWidth(),
                                    field->GetTextExtent("Wg").GetHeight() + 3));
    }
    const Control choices[] = {Control::EncodingChoice, Control::ComplexityChoice, Control::FramesizeChoice,
                               Control::DownmixChoice};
    for (Control role : choices) {
        SCOPED_TRACE(ControlName(role));
        auto* choice = Find<wxChoice>(role);
        ASSERT_NE(choice, nullptr);
        // The toolkit's own measure of its widest item in its font.
        ExpectRoomFor(choice, choice->GetBestSize());
    }
}

// The window opens inside the screen's work area, and every control in it is
// whole: at least as large as it needs, and inside its panel (which scrolls
// when the screen is too small for all of it).
TEST_F(LayoutTest, TheWindowFitsTheScreenWithEveryControlWhole)
{
    OpenFrame();
    const int display = wxDisplay::GetFromWindow(frame);
    // If no display is found for the window, the first one is used. The client area leaves out
    // space the desktop keeps for itself, such as a taskbar.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    EXPECT_LE(frame->GetSize().GetWidth(), area.GetWidth());
    EXPECT_LE(frame->GetSize().GetHeight(), area.GetHeight());
    for (Control role : AllControls()) {
        wxWindow* control = frame->FindWindow(ControlId(role));
        ASSERT_NE(control, nullptr) << ControlName(role);
        // Panels are containers, and the list and status bar are no fixed-size controls either, so
        // the containment and minimum size checks pass over them.
        if (dynamic_cast<wxPanel*>(control) || role == Control::StatusBar || role == Control::FilesList)
            continue;
        SCOPED_TRACE(ControlName(role));
        const wxRect rect = control->GetRect();
        // A control's rectangle is relative to its parent, hence the origin at 0,0. The virtual
        // size includes the part that must be scrolled to, so a control below the visible part
        // still counts as inside, while one cut off by the panel's full extent does not.
        const wxRect inside(wxPoint(0, 0), control->GetParent()->GetVirtualSize());
        EXPECT_TRUE(inside.Contains(rect)) << "at " << rect.x << "," << rect.y << " " << rect.width << "x"
                                           << rect.height << " in " << inside.width << "x" << inside.height;
        // The effective minimum combines a minimum set by the program with the control's own best
        // size. A translated label or a larger font therefore raises the limit without any number
        // here changing.
        EXPECT_GE(rect.width, control->GetEffectiveMinSize().GetWidth());
        EXPECT_GE(rect.height, control->GetEffectiveMinSize().GetHeight());
    }
    // The command field holds a line of its font.
    auto* args = Find<wxTextCtrl>(Control::ArgsText);
    EXPECT_GE(args->GetSize().GetHeight(), args->GetTextExtent("Ag").GetHeight() + 4);
}

// Font scale and language are fixed once the toolkit has started, so each set of variables gets a
// new process that runs the fitting test above. German is also tried at double scale, joining
// longer labels with larger text.
TEST(LayoutOnOtherScreens, TheWindowFitsTheScreenAtLargerTextAndInEveryLanguage)
{
    const std::vector<std::vector<std::string>> screens = {
        {"GDK_DPI_SCALE=2"},
        {"GDK_DPI_SCALE=1.5"},
        {"LANGUAGE=de", "LC_ALL=de_DE.UTF-8"},
        {"LANGUAGE=fr", "LC_ALL=fr_FR.UTF-8"},
        {"LANGUAGE=es", "LC_ALL=es_ES.UTF-8"},
        {"LANGUAGE=de", "LC_ALL=de_DE.UTF-8", "GDK_DPI_SCALE=2"},
    };
    for (const auto& env : screens) {
        SCOPED_TRACE(testing::PrintToString(env));
        TestChild child("LayoutTest.TheWindowFitsTheScreenWithEveryControlWhole", env);
        // An expectation, not an assertion, so that one failing screen does not keep the later
        // ones from being tried. The child's output holds the actual failure.
        EXPECT_TRUE(child.Passed()) << child.Output();
    }
}

TEST(LayoutAtLargerText, FieldsAndChoicesHoldTheirTextAtTwiceTheFontSize)
{
    // Setting GDK_DPI_SCALE also switches on the check in that test that the font really is
    // larger, so the child cannot pass merely because the scale had no effect.
    TestChild child("LayoutTest.FieldsAndChoicesHoldTheirText", {"GDK_DPI_SCALE=2"});
    EXPECT_TRUE(child.Passed()) << child.Output();
}
