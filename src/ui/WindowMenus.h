#pragma once

class wxMenuBar;

// The window's menus: File (Add Folder…, Stop, Reset Options, Quit) and
// Help (About), each item with the id MenuId gives it. Stop starts
// disabled: it is for a run.
wxMenuBar* NewMenuBar();
