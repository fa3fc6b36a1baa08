#pragma once

#include <string>
#include <sys/types.h>

// Another process's windows on the test display, found by their exact title
// and acted on through xdotool, as a user at the keyboard and mouse would.

// Waits at most timeoutMs until a window of the process with that title is
// shown.
bool WaitForWindow(pid_t pid, const std::string& title, int timeoutMs = 10000);

// Gives that window the keyboard and runs xdotool's actions on it ("key F1",
// "mousemove --window %1 100 200 click 1"); true when xdotool did them all.
bool ActOnWindow(pid_t pid, const std::string& title, const std::string& actions);
