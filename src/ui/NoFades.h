#pragma once

class wxTopLevelWindow;

// Leaves out the theme's fades inside the window: the state changes of its
// buttons and scroll bars are drawn at once. A run turns the window's
// buttons off as it starts and on as it ends, and the list scrolls as rows
// come; with the fades, each of these redraws the widgets many times a
// second for a moment, on the processors the running tools need. Other
// windows (the program's dialogs and GTK's own) keep them, and a user's own
// style sheet still comes first.
void LeaveOutFades(wxTopLevelWindow* window);
