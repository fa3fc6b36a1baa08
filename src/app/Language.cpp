/*
 * Chooses the language of the program's messages from the environment and installs its catalogue
 * in wxTranslations. SetUpLanguage adopts the environment's locale, has WantedLanguages turn it
 * and LANGUAGE into candidates in order of preference, and takes the first for which a
 * FolderLoader finds a .mo file. The folders come from the caller; OwnCatalogueFolders works them
 * out from the place of the running executable.
 */
#include "app/Language.h"

#include "base/FileNameBytes.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#ifndef ZENDREL_LOCALE_FROM_PROGRAMS
#error "ZENDREL_LOCALE_FROM_PROGRAMS is set by the build"
#endif

namespace
{
wxString CataloguePath(const wxString& folder, const wxString& language, const wxString& domain)
{
    return folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
}

// Reads catalogues from the given folders only. The toolkit's own loader
// asks the toolkit for the program's prefix, which it knows only once it
// runs, and --help is answered before that.
class FolderLoader : public wxTranslationsLoader
{
public:
    explicit FolderLoader(std::vector<wxString> folders) : m_folders(std::move(folders)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override
    {
        // The first folder holding the file decides: if that file cannot be read, later folders
        // are not tried.
        for (const wxString& folder : m_folders) {
            const wxString path = CataloguePath(folder, language, domain);
            if (wxFileName::FileExists(path))
                return wxMsgCatalog::CreateFromFile(path, domain);
        }
        return nullptr;
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString languages;
        for (const wxString& folder : m_folders) {
            wxDir dir;
            // Tested first because wxDir::Open logs an error for a folder that is missing.
            if (!wxDir::Exists(folder) || !dir.Open(folder))
                continue;
            wxString language;
            for (bool more = dir.GetFirst(&language, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&language))
                if (wxFileName::FileExists(CataloguePath(folder, language, domain)) &&
                    languages.Index(language) == wxNOT_FOUND)
                    languages.Add(language);
        }
        return languages;
    }

    // Tests the same paths as LoadCatalog, so a language accepted here has a file for LoadCatalog
    // to open.
    bool Has(const wxString& domain, const wxString& language) const
    {
        for (const wxString& folder : m_folders)
            if (wxFileName::FileExists(CataloguePath(folder, language, domain)))
                return true;
        return false;
    }

private:
    std::vector<wxString> m_folders;
};

void AddWanted(std::vector<wxString>& wanted, wxString name)
{
    // "de_DE.UTF-8@euro": the language and territory only.
    name = name.BeforeFirst('@').BeforeFirst('.');
    if (name.empty() || name == "C" || name == "POSIX")
        return;
    // The full name goes before the bare language: "de_DE" adds "de_DE", then "de". Without an
    // underscore both are the same, and the search keeps the second out.
    for (const wxString& language : {name, name.BeforeFirst('_')})
        if (std::find(wanted.begin(), wanted.end(), language) == wanted.end())
            wanted.push_back(language);
}
} // namespace

// "de_AT:fr" as the list gives de_AT, de, fr.
std::vector<wxString> WantedLanguages(const wxString& messagesLocale, const wxString& languageList)
{
    // As glibc's gettext: "C.UTF-8" is a locale of its own, which takes
    // LANGUAGE.
    std::vector<wxString> wanted;
    if (messagesLocale.empty() || messagesLocale == "C" || messagesLocale == "POSIX")
        return wanted;
    wxStringTokenizer entries(languageList, ":");
    while (entries.HasMoreTokens())
        AddWanted(wanted, entries.GetNextToken());
    // The locale counts only when the list yields nothing: with "fr" in the list under de_DE,
    // German is not a candidate.
    if (wanted.empty())
        AddWanted(wanted, messagesLocale);
    return wanted;
}

std::vector<wxString> CatalogueFolders(const wxString& programFile, const wxString& installedFolder)
{
    const wxFileName program(programFile);
    wxFileName installed(installedFolder, wxString());
    // A relative folder is taken from the program's own: "../share/locale" for /usr/bin/zendrel
    // becomes /usr/share/locale. An absolute one stays as it is.
    installed.MakeAbsolute(program.GetPath());
    return {program.GetPath() + "/locale", installed.GetPath()};
}

std::vector<wxString> OwnCatalogueFolders()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the returned length bounds the text.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    const wxString program =
        length > 0 ? FileNameFromBytes(std::string(path, static_cast<size_t>(length))) : wxString();
    return CatalogueFolders(program, ZENDREL_LOCALE_FROM_PROGRAMS);
}

wxString SetUpLanguage(const std::vector<wxString>& folders)
{
    // LC_ALL, LC_MESSAGES and LANG as the environment gives them; GTK's
    // dialogs then speak that language, and numbers are written its way.
    wxUILocale::UseDefault();
    // With a null argument this only asks for the locale, so it has to follow UseDefault(); before
    // it, the answer would be "C" and no language would be wanted.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const char* languageList = std::getenv("LANGUAGE");
    auto loader = std::make_unique<FolderLoader>(folders);
    for (const wxString& language : WantedLanguages(messages ? messages : "C", languageList ? languageList : "")) {
        if (!loader->Has(kCatalogue, language))
            continue;
        auto* translations = new wxTranslations;
        // The translations object now owns the loader. Giving it up inside the loop is sound
        // because this pass always returns.
        translations->SetLoader(loader.release());
        translations->SetLanguage(language);
        wxTranslations::Set(translations);
        // Needs the loader and the language set above, since the catalogue is looked up during
        // this call.
        translations->AddCatalog(kCatalogue);
        return language;
    }
    // Without a catalogue the messages stay as written in the source, and the empty result tells
    // the caller so.
    wxTranslations::Set(nullptr);
    return wxString();
}
