#pragma once

#include "command/VerifyPath.h"

// How looking for a tool reaches the user of the window: a file dialog asks
// where the tool is (through AskForFiles, so tests can answer it) and a
// message box says why a tool is not used.
VerifyPath::User ToolDialogs();
