/*
 * Runs command lines through std::system and quotes words for them.
 */
#include "support/Shell.h"

#include <cstdlib>
#include <sys/wait.h>

int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuote(const std::string& text)
{
    // The text it's becomes 'it'\''s': close, escaped quote, reopen.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
