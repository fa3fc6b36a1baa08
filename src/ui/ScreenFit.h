#pragma once

#include <functional>

class wxWindow;

// The window's scroll bars stay on the screen while there is something to
// scroll, rather than showing only under the pointer: part of the window is
// out of view then, and a person should see that at once.
void KeepScrollbarsShown(wxWindow* window);

class wxTopLevelWindow;

// Opens the window at its fitted size when the screen has room for it. On
// a smaller screen the window takes the screen's work area. Either way,
// allowShrinking then lets what may give up its room do so (the list first),
// and scrolled, which holds everything but the command field, scrolls what
// still does not fit.
void FitToScreen(wxTopLevelWindow* window, const std::function<void()>& allowShrinking, wxWindow* scrolled);
