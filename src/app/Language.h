#pragma once

#include <vector>
#include <wx/string.h>

// The program's catalogue: po/<lang>.po, installed as
// share/locale/<lang>/LC_MESSAGES/zendrel.mo.
inline const char kCatalogue[] = "zendrel";

// The languages asked for, best first, by gettext's rules, so that the
// program speaks as GTK's own dialogs do: nothing when the locale of
// messages is "C" or "POSIX" ("C.UTF-8" is not); else each entry of LANGUAGE (a list split by
// colons), else the locale's own name. Each one as "de_DE" comes with its
// language alone after it ("de"); encodings and modifiers are dropped.
std::vector<wxString> WantedLanguages(const wxString& messagesLocale, const wxString& languageList);

// The folders that may hold the program's catalogues, as
// <folder>/<lang>/LC_MESSAGES/zendrel.mo: locale/ beside the program in a
// build tree, and installedFolder, relative to the program's folder: where
// the catalogues are installed as seen from there.
std::vector<wxString> CatalogueFolders(const wxString& programFile, const wxString& installedFolder);

// Those folders for the running program as it is built and installed.
std::vector<wxString> OwnCatalogueFolders();

// Sets the locale of the process from the environment, telling the toolkit,
// and loads the catalogue of the first wanted language that one of the
// folders holds. Gives that language, or "" when the program stays in
// English. Runs before the toolkit starts: --help and the messages of the
// command-line mode follow the locale too.
wxString SetUpLanguage(const std::vector<wxString>& folders);
