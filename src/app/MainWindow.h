#pragma once

class ZendrelFrame;

// The program's window, not yet shown, with the service objects it works
// with: they are created where they do not exist yet, and deleted once the
// window is (after it has saved the settings).
ZendrelFrame* NewMainFrame();

// Opens the program's window as the program starts: log messages go to
// standard error, the image handlers are set up and the window is shown
// with its icons. For the program and its start-up benchmark.
ZendrelFrame* OpenMainWindow();
