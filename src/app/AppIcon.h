#pragma once

#include <wx/iconbndl.h>

// The program's icon at 20, 24 and 48 pixels, embedded in the program.
wxIconBundle AppIcons();
