#pragma once

#include <wx/string.h>

// The program's own warning row: "     Warning : <message>", the message
// already translated. The five spaces in front set the warnings apart from
// a tool's lines and stay in every language; only the words are translated.
wxString WarningRow(const wxString& message);
