#include "support/Processes.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

bool ProcessGone(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // pid (comm) state ppid ...
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    return state == 'Z' && parent != getpid();
}
