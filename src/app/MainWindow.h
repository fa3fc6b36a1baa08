#pragma once

class ZendrelFrame;

// Opens the program's window as the program starts: log messages go to
// standard error, the image handlers are set up and the window is shown
// with its icons. For the program and its start-up benchmark.
ZendrelFrame* OpenMainWindow();
