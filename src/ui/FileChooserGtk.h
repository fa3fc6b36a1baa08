#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxDialog;

// What the program takes from GTK's own file chooser behind a file or
// folder dialog of the toolkit, where the toolkit's view of it loses names
// that are not valid UTF-8.

// GTK matches a filter's patterns against a file's display name, which for
// such a name is no longer the name ("bad\xef\xbf\xbd.wav (invalid
// encoding)"). Each filter of the dialog, in the order of wildcard, is made
// to match the same patterns against the name's own bytes as well.
void MatchPatternsOnNameBytes(wxDialog& dialog, const wxString& wildcard);

// The full paths chosen in a dialog that has been confirmed, read from GTK
// and turned into names by the lossless file name rule (the toolkit would
// give "" for a name that is not valid UTF-8). Empty when GTK holds no
// choice, as for a dialog answered without being shown.
wxArrayString ChosenNames(wxDialog& dialog);
