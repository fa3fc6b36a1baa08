#pragma once

class wxWindow;

// The window's scroll bars stay on the screen while there is something to
// scroll, rather than showing only under the pointer: part of the window is
// out of view then, and a person should see that at once.
void KeepScrollbarsShown(wxWindow* window);
