#include "app/Services.h"
#include "command/CommandArgs.h"
#include "support/FrameFixture.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{
using OptionsTest = FrameFixture;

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
    const char* control;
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

Step TickStep(const char* box, const char* args)
{
    return {Act::Tick, box, "", 0, args};
}
Step UntickStep(const char* box, const char* args)
{
    return {Act::Untick, box, "", 0, args};
}
Step TypeStep(const char* field, const char* text, const char* args)
{
    return {Act::Type, field, text, 0, args};
}
Step PickStep(const char* choice, int item, const char* args)
{
    return {Act::Pick, choice, "", item, args};
}

const std::pair<const char*, const char*> kPairs[] = {
    {"ID_CHECKBOX1", "ID_TEXTCTRL1"}, {"ID_CHECKBOX2", "ID_CHOICE1"},    {"ID_CHECKBOX3", "ID_CHOICE2"},
    {"ID_CHECKBOX4", "ID_CHOICE3"},   {"ID_CHECKBOX5", "ID_CHOICE4"},    {"ID_CHECKBOX6", "ID_TEXTCTRL3"},
    {"ID_CHECKBOX7", "ID_TEXTCTRL4"}, {"ID_CHECKBOX8", "ID_TEXTCTRL5"},  {"ID_CHECKBOX9", "ID_TEXTCTRL6"},
    {"ID_CHECKBOX10", "ID_TEXTCTRL7"},
};
} // namespace

TEST_F(OptionsTest, EachControlShowsItsToolsArgumentText)
{
    const OptionCase cases[] = {
        {"bitrate on and off",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), UntickStep("ID_CHECKBOX1", "")},
         "",
         ""},
        {"bitrate emptied keystroke by keystroke",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), TypeStep("ID_TEXTCTRL1", "9", " --bitrate 9 "),
          TypeStep("ID_TEXTCTRL1", "", ""), TypeStep("ID_TEXTCTRL1", "1", " --bitrate 1 ")},
         " --bitrate 1 ",
         ""},
        {"bitrate and encoding, hcbr replaces vbr",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), TickStep("ID_CHECKBOX2", " --bitrate 96  --vbr  "),
          PickStep("ID_CHOICE1", 2, " --bitrate 96  --hcbr  "), PickStep("ID_CHOICE1", 1, " --bitrate 96  --cvbr  "),
          UntickStep("ID_CHECKBOX2", " --bitrate 96 ")},
         " --bitrate 96 ",
         ""},
        {"extra always comes first",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), TickStep("ID_CHECKBOX8", "    --bitrate 96 "),
          TypeStep("ID_TEXTCTRL5", "--comment tag=value", "  --comment tag=value  --bitrate 96 ")},
         "  --comment tag=value  --bitrate 96 ",
         ""},
        {"empty extra is three spaces", {TickStep("ID_CHECKBOX8", "   ")}, "   ", ""},
        {"force wav and rate",
         {TickStep("ID_CHECKBOX12", " --force-wav  "), TickStep("ID_CHECKBOX9", " --force-wav   --rate 48000 ")},
         "",
         " --force-wav   --rate 48000 "},
        {"an option shows only its own tool's text",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), TickStep("ID_CHECKBOX10", " --gain 0 "),
          TypeStep("ID_TEXTCTRL7", "-3", " --gain -3 ")},
         " --bitrate 96 ",
         " --gain -3 "},
        {"no dither leaves the encoder entries stored",
         {TickStep("ID_CHECKBOX1", " --bitrate 96 "), TickStep("ID_CHECKBOX3", " --bitrate 96  --comp 10 "),
          TickStep("ID_CHECKBOX11", " --no-dither  ")},
         " --bitrate 96  --comp 10 ",
         " --no-dither  "},
        {"downmix needs a pick after every tick",
         {TickStep("ID_CHECKBOX5", ""), PickStep("ID_CHOICE4", 1, " --downmix-stereo  "), UntickStep("ID_CHECKBOX5", ""),
          TickStep("ID_CHECKBOX5", ""), PickStep("ID_CHOICE4", 0, " --downmix-mono  ")},
         " --downmix-mono  ",
         ""},
        {"complexity and framesize keep their pick while unticked",
         {TickStep("ID_CHECKBOX3", " --comp 10 "), PickStep("ID_CHOICE2", 3, " --comp 3 "), UntickStep("ID_CHECKBOX3", ""),
          TickStep("ID_CHECKBOX3", " --comp 3 "), TickStep("ID_CHECKBOX4", " --comp 3  --framesize 20 "),
          PickStep("ID_CHOICE3", 0, " --comp 3  --framesize 2.5 ")},
         " --comp 3  --framesize 2.5 ",
         ""},
        {"title after bitrate whatever the order of ticking",
         {TickStep("ID_CHECKBOX7", ""), TypeStep("ID_TEXTCTRL4", "T", " --title \"T\" "),
          TickStep("ID_CHECKBOX1", " --bitrate 96  --title \"T\" ")},
         " --bitrate 96  --title \"T\" ",
         ""},
        {"artist of spaces is quoted and kept",
         {TickStep("ID_CHECKBOX6", ""), TypeStep("ID_TEXTCTRL3", "   ", " --artist \"   \" ")},
         " --artist \"   \" ",
         ""},
        {"artist reaches the tag as typed",
         {TickStep("ID_CHECKBOX6", ""), TypeStep("ID_TEXTCTRL3", "Say \"Hi\" \\o/", " --artist \"Say \\\"Hi\\\" \\\\o/\" ")},
         " --artist \"Say \\\"Hi\\\" \\\\o/\" ",
         ""},
        {"text kept while unticked comes back",
         {TickStep("ID_CHECKBOX9", " --rate 48000 "), TypeStep("ID_TEXTCTRL6", "44100", " --rate 44100 "),
          UntickStep("ID_CHECKBOX9", ""), TickStep("ID_CHECKBOX9", " --rate 44100 ")},
         "",
         " --rate 44100 "},
    };

    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFrame();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.control);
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
            EXPECT_EQ(Args(), wxString::FromUTF8(step.args));
            for (const auto& [box, companion] : kPairs)
                EXPECT_EQ(Find<wxWindow>(companion)->IsEnabled(), Find<wxCheckBox>(box)->IsChecked()) << companion;
        }
        EXPECT_EQ(commandArgs->GetArgs(CommandMode::Encode), wxString::FromUTF8(c.encoder));
        EXPECT_EQ(commandArgs->GetArgs(CommandMode::Decode), wxString::FromUTF8(c.decoder));
        CloseFrame();
    }
}

TEST_F(OptionsTest, DownmixUntickClearsItsChoice)
{
    OpenFrame();
    SetChecked("ID_CHECKBOX5", true);
    Pick("ID_CHOICE4", 1);
    SetChecked("ID_CHECKBOX5", false);
    EXPECT_EQ(Find<wxChoice>("ID_CHOICE4")->GetSelection(), wxNOT_FOUND);
    // Encoding keeps its pick: it always has one.
    SetChecked("ID_CHECKBOX2", true);
    Pick("ID_CHOICE1", 2);
    SetChecked("ID_CHECKBOX2", false);
    EXPECT_EQ(Find<wxChoice>("ID_CHOICE1")->GetSelection(), 2);
}

TEST_F(OptionsTest, OptionsAreNotSaved)
{
    OpenFrame();
    SetChecked("ID_CHECKBOX1", true);
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "");
    OpenFrame();
    EXPECT_FALSE(Find<wxCheckBox>("ID_CHECKBOX1")->IsChecked());
    EXPECT_EQ(Args(), "");
}
