#include "support/OtherWindows.h"

#include "support/Shell.h"

#include <chrono>
#include <thread>

namespace
{
// xdotool's chain of commands starting with the window found, "%1" in its
// actions.
std::string FindWindow(pid_t pid, const std::string& title)
{
    return "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name " +
           ShellQuote("^" + title + "$");
}
} // namespace

bool WaitForWindow(pid_t pid, const std::string& title, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Shell(FindWindow(pid, title) + " >/dev/null 2>&1") != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ActOnWindow(pid_t pid, const std::string& title, const std::string& actions)
{
    // Without a window manager the focus is set directly; a window that
    // never takes it ends the wait.
    return Shell("timeout 10 " + FindWindow(pid, title) + " windowfocus --sync %1 " + actions + " >/dev/null 2>&1") ==
           0;
}
