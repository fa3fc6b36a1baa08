#include "base/SystemError.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <clocale>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// The C library's locale, in force for as long as this lives.
class ScopedLocale
{
public:
    explicit ScopedLocale(const std::string& name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_old;
    bool m_set = false;
};
} // namespace

TEST(SystemErrorText, ReadsTheTranslatedTextInTheLocalesEncoding)
{
    // A Latin-1 locale of our own, made for this test only: there the C
    // library gives "accordée" in one byte a letter, which is not UTF-8.
    TempDir locales;
    ASSERT_EQ(Shell("localedef -i fr_FR -f ISO-8859-1 " + ShellQuote(locales / "fr_FR.ISO-8859-1")), 0)
        << "localedef and the locale sources (Debian's locales package) are needed";
    const struct
    {
        const char* locale;
        bool ours;
        int error;
        const char* text;
    } cases[] = {
        {"C", false, EACCES, "Permission denied"},
        {"fr_FR.UTF-8", false, EACCES, "Permission non accord\u00e9e"},
        {"fr_FR.ISO-8859-1", true, EACCES, "Permission non accord\u00e9e"},
        {"fr_FR.ISO-8859-1", true, ENOENT, "Aucun fichier ou dossier de ce type"},
        {"C", false, 12345, "Unknown error 12345"},
    };
    for (const auto& c : cases) {
        std::optional<ScopedEnv> path;
        if (c.ours)
            path.emplace("LOCPATH", locales.Path());
        const ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.Set()) << c.locale << " is missing (tools/make-locales.sh makes it)";
        EXPECT_EQ(SystemErrorText(c.error), wxString::FromUTF8(c.text)) << c.locale << ", error " << c.error;
    }
}
