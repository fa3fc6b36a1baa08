#include "base/SystemError.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <locale.h>

namespace
{
// A locale for this thread alone, in force for as long as this lives; the
// process's own locale is left as it is. A folder of locales made for the
// test is searched instead of the system's when one is given.
class ThreadLocale
{
public:
    ThreadLocale(const std::string& name, const std::string& folder)
    {
        if (folder.empty()) {
            m_locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
        } else {
            const ScopedEnv path("LOCPATH", folder);
            m_locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
        }
        if (m_locale)
            m_old = uselocale(m_locale);
    }
    ~ThreadLocale()
    {
        if (!m_locale)
            return;
        uselocale(m_old);
        freelocale(m_locale);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool Set() const { return m_locale != nullptr; }

private:
    locale_t m_locale = nullptr;
    locale_t m_old = nullptr;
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
        const ThreadLocale locale(c.locale, c.ours ? locales.Path() : std::string());
        ASSERT_TRUE(locale.Set()) << c.locale << " is missing (tools/make-locales.sh makes it)";
        EXPECT_EQ(SystemErrorText(c.error), wxString::FromUTF8(c.text)) << c.locale << ", error " << c.error;
    }
}
