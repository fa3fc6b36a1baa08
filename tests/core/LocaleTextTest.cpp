#include "base/LocaleText.h"
#include "support/TestFiles.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace
{
// The character set of a locale, in force for as long as this lives.
class CharacterSet
{
public:
    explicit CharacterSet(const char* locale) : m_old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_made = std::setlocale(LC_CTYPE, locale) != nullptr;
    }
    ~CharacterSet() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    bool Made() const { return m_made; }

private:
    std::string m_old;
    bool m_made;
};

const char* const kLocales[] = {"C.UTF-8", "C", "de_DE.ISO-8859-1"};

std::string AllBytes()
{
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}
} // namespace

// Protects against a name or a tool's line going out other than as the bytes
// it came in, whatever they are and whatever the locale.
TEST(LocaleText, BytesComeBackAsTheyWere)
{
    const std::string lines[] = {
        "Caf\xE9.wav",      // Latin-1
        "Caf\xC3\xA9.wav",  // UTF-8
        "\xF4\x80\x83\xA9", // UTF-8 of U+1000E9, the character that stands for the byte E9
        "\xED\xA0\x80",     // an encoded lone surrogate
        "cut short \xC3",   // a sequence cut short
        std::string("nul\0in it", 9),
        AllBytes(),
    };
    for (const char* locale : kLocales) {
        CharacterSet set(locale);
        ASSERT_TRUE(set.Made()) << locale << ": tools/make-locales.sh makes it";
        for (const std::string& line : lines) {
            SCOPED_TRACE(std::string(locale) + ": " + testing::PrintToString(line));
            EXPECT_EQ(LocaleBytes(TextFromLocaleBytes(line.data(), line.size())), line);
        }
    }
}

// The program's own texts are written as the locale's terminal shows them.
TEST(LocaleText, TextIsWrittenInTheLocalesCharacterSet)
{
    const struct
    {
        const char* locale;
        const char* text; // UTF-8
        std::string bytes;
    } cases[] = {
        {"de_DE.ISO-8859-1", "übersprungen »0«", "\374bersprungen \2730\253"},
        {"de_DE.ISO-8859-1", "„Ausgabe“ – x", "\273Ausgabe\253 - x"}, // as the German locale spells them
        {"de_DE.ISO-8859-1", "ok ✓", "ok ?"},                         // a character with no spelling there
        {"C.UTF-8", "über „a“", "über „a“"},
        {"C", "über", "über"}, // as UTF-8, as GLib takes names there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.text);
        CharacterSet set(c.locale);
        ASSERT_TRUE(set.Made());
        EXPECT_EQ(LocaleBytes(U(c.text)), c.bytes);
    }
    // A byte read in one line stays that byte beside text in another set.
    CharacterSet set("de_DE.ISO-8859-1");
    wxString mixed = U("ü ");
    mixed += wxUniChar(0x1000C3);
    EXPECT_EQ(LocaleBytes(mixed), "\xFC \xC3");
}
