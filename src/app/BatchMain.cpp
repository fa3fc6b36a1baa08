// "zendrel-batch": the command line without the window, on the toolkit's
// base library alone. See app/Programs.h.
#include "app/ProgramStart.h"
#include "app/Programs.h"

#include <iostream>

int main(int argc, char** argv)
{
    const CommandLine line = StartProgram(argc, argv);
    if (const std::optional<int> status = AnswerWithoutWindow(line, std::cout, std::cerr))
        return *status;
    if (line.action == CommandLine::Action::OpenWindow)
        return StartInstead(kWindowProgram, argv);
    return RunBatchToTheEnd(line, argv[0]);
}
