#pragma once

#include <wx/string.h>

// The system's text for an error number (errno), as the C library gives it
// in the current locale: translated, and in that locale's encoding, which
// need not be UTF-8. Never empty.
wxString SystemErrorText(int error);
