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

const std::pair<Control, Control> kPairs[] = {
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
          PickStep(Control::EncodingChoice, 2, " --bitrate 96  --hcbr  "),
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
        OpenFrame();
        for (const Step& step : c.steps) {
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
            EXPECT_EQ(Args(), wxString::FromUTF8(step.args));
            for (const auto& [box, companion] : kPairs)
                EXPECT_EQ(Find<wxWindow>(companion)->IsEnabled(), Find<wxCheckBox>(box)->IsChecked())
                    << ControlName(companion);
        }
        EXPECT_EQ(commandArgs->GetArgs(CommandMode::Encode), wxString::FromUTF8(c.encoder));
        EXPECT_EQ(commandArgs->GetArgs(CommandMode::Decode), wxString::FromUTF8(c.decoder));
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

TEST_F(OptionsTest, OptionsAreNotSaved)
{
    OpenFrame();
    SetChecked(Control::BitrateBox, true);
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "");
    OpenFrame();
    EXPECT_FALSE(Find<wxCheckBox>(Control::BitrateBox)->IsChecked());
    EXPECT_EQ(Args(), "");
}
