#include "app/Language.h"
#include "command/CommandArgs.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"

#include <clocale>
#include <map>
#include <regex>
#include <set>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>

namespace
{
TEST(WantedLanguages, FollowGettextsRules)
{
    const struct
    {
        const char* locale;
        const char* language;
        std::vector<wxString> wanted;
    } cases[] = {
        {"de_DE.UTF-8", "", {"de_DE", "de"}},
        {"de_DE.UTF-8", "fr", {"fr"}},
        {"fr_FR.UTF-8", "es_ES:de", {"es_ES", "es", "de"}},
        {"C.UTF-8", "de", {"de"}}, // a locale of its own, unlike "C"
        {"C", "de", {}},
        {"POSIX", "de:fr", {}},
        {"C.UTF-8", "", {}},
        {"de_AT.ISO-8859-1@euro", "", {"de_AT", "de"}},
        {"de_DE.UTF-8", "::", {"de_DE", "de"}}, // an empty list is none
    };
    for (const auto& c : cases)
        EXPECT_EQ(WantedLanguages(c.locale, c.language), c.wanted) << c.locale << " " << c.language;
}

TEST(CatalogueFolders, BesideTheProgramAndWhereItIsInstalled)
{
    const struct
    {
        wxString program, installed;
        std::vector<wxString> folders;
    } cases[] = {
        {"/usr/libexec/zendrel/zendrel-window",
         "../../share/locale",
         {"/usr/libexec/zendrel/locale", "/usr/share/locale"}},
        {"/opt/z/bin/zendrel-batch", "../share/locale", {"/opt/z/bin/locale", "/opt/z/share/locale"}},
        {"/home/me/zendrel/build/zendrel-window",
         "../../share/locale",
         {"/home/me/zendrel/build/locale", "/home/me/share/locale"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueFolders(c.program, c.installed), c.folders) << c.program;
}

// The window in a language of the program's catalogues: the locale and the
// catalogue are set up as at the program's start, from the environment
// given, and set up again from the tests' own (English) environment at the
// end.
class LanguageTest : public FrameFixture
{
protected:
    void SpeakLanguage(const std::string& locale, const std::string& language)
    {
        // The variables of an earlier language go back first.
        m_language.reset();
        m_locale.reset();
        m_locale = std::make_unique<ScopedEnv>("LC_ALL", locale);
        m_language = std::make_unique<ScopedEnv>("LANGUAGE", language);
        ASSERT_EQ(SetUpLanguage({ZENDREL_CATALOGUES}), language) << "is the locale " << locale << " made?";
    }

    void TearDown() override
    {
        FrameFixture::TearDown();
        m_language.reset();
        m_locale.reset();
        SetUpLanguage({ZENDREL_CATALOGUES});
    }

    wxString StaticBoxLabel(wxWindow* inside)
    {
        for (wxWindow* parent = inside; parent; parent = parent->GetParent())
            for (wxWindow* child : parent->GetChildren())
                if (auto* box = dynamic_cast<wxStaticBox*>(child); box && box->GetRect().Contains(inside->GetRect()))
                    return box->GetLabel();
        return wxString();
    }

private:
    std::unique_ptr<ScopedEnv> m_locale;
    std::unique_ptr<ScopedEnv> m_language;
};

wxChar Mnemonic(const wxString& label)
{
    const size_t mark = label.find('&');
    if (mark == wxString::npos || mark + 1 >= label.length())
        return 0;
    return static_cast<wxChar>(wxTolower(label[mark + 1]));
}
} // namespace

// In German the window's words are German; what goes into a command line and
// what a tool prints are not.
TEST_F(LanguageTest, TheWindowSpeaksGermanWhileCommandsStayAsTheyAre)
{
    SpeakLanguage("de_DE.UTF-8", "de");
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();

    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "&Datei");
    EXPECT_EQ(Find<wxButton>(Control::AddFiles)->GetLabel(), "Dateien hin&zufügen");
    EXPECT_EQ(Find<wxButton>(Control::Encode)->GetLabel(), "&Kodieren");
    EXPECT_EQ(Find<wxCheckBox>(Control::EncodingBox)->GetLabel(), "Kodierung");
    EXPECT_EQ(StaticBoxLabel(List()), "Dateien");
    // The choice shows the tool's own values, and picks them as arguments.
    EXPECT_EQ(Find<wxChoice>(Control::EncodingChoice)->GetStrings(), Strings({"vbr", "cvbr", "hcbr"}));
    SetChecked(Control::EncodingBox, true);
    Pick(Control::EncodingChoice, 1);
    SetChecked(Control::FramesizeBox, true);
    Pick(Control::FramesizeChoice, 0);
    EXPECT_EQ(commandArgs->GetArgList(CommandMode::Encode), Strings({"--cvbr", "--framesize", "2.5"}));

    Click(Control::Encode);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
              wxS("Keine Datei ausgewählt: Wählen Sie zuerst Zeilen aus, oder drücken Sie Strg+A"));

    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    AddFiles(Strings({U(dir / "b.opus"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    Click(Control::Encode);
    const wxArrayString rows = Rows();
    ASSERT_GE(rows.size(), 5u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[1], "\"/usr/bin/opusenc\"  --cvbr   --framesize 2.5  -- \"" + U(dir / "a.wav") + "\" - > \"" +
                           U(dir / "a.opus") + "\"");
    EXPECT_NE(rows.Index("Encoding complete"), wxNOT_FOUND) << "the encoder's own lines";
    EXPECT_EQ(rows[rows.size() - 2], U(dir / "b.opus"));
    EXPECT_EQ(rows.Last(), wxS("     Warnung: Eine Opus-Datei wird nicht erneut nach Opus kodiert"));
    // German writes a decimal comma.
    const std::string status = frame->GetStatusBar()->GetStatusText().utf8_string();
    EXPECT_TRUE(std::regex_match(status, std::regex("Kodieren: 1 erledigt, 1 abgelehnt in [0-9]+,[0-9] s"))) << status;
}

// In each language, Alt and a letter reach one control only: the buttons and
// the menus of the window, and the items of each menu, mark letters of their
// own; and no label is cut short.
TEST_F(LanguageTest, EachLanguageMarksDistinctLettersAndShowsWholeLabels)
{
    const std::pair<const char*, const char*> languages[] = {
        {"de_DE.UTF-8", "de"}, {"fr_FR.UTF-8", "fr"}, {"es_ES.UTF-8", "es"}};
    for (const auto& [locale, language] : languages) {
        SCOPED_TRACE(language);
        SpeakLanguage(locale, language);
        OpenFrame();

        std::map<wxChar, wxString> window;
        const auto mark = [](std::map<wxChar, wxString>& taken, const wxString& label) {
            const wxChar letter = Mnemonic(label);
            EXPECT_NE(letter, 0) << label << " marks no letter";
            EXPECT_EQ(label.Freq('&'), 1u) << label;
            const auto [place, fresh] = taken.emplace(letter, label);
            EXPECT_TRUE(fresh) << label << " and " << place->second << " mark one letter";
        };
        for (Control role : {Control::AddFiles, Control::SelectAll, Control::Info, Control::Clear, Control::Remove,
                             Control::RemoveAll, Control::Encode, Control::Decode}) {
            auto* button = Find<wxButton>(role);
            mark(window, button->GetLabel());
            EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth()) << button->GetLabel();
        }
        // A run's button reads Stop meanwhile, beside the others.
        mark(window, frame->GetMenuBar()->GetLabel(MenuId(MenuItem::Stop)));
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            mark(window, bar->GetMenuLabel(i));
            std::map<wxChar, wxString> items;
            for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
                if (!item->IsSeparator())
                    mark(items, item->GetItemLabel().BeforeFirst('\t'));
        }
        for (wxWindow* child : Find<wxWindow>(Control::OptionsPanel)->GetChildren()) {
            if (auto* box = dynamic_cast<wxCheckBox*>(child)) {
                EXPECT_GE(box->GetSize().GetWidth(), box->GetBestSize().GetWidth()) << box->GetLabel();
            }
        }
        CloseFrame();
    }
}
