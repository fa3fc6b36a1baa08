// "zendrel": starts the window, or the program that runs without one, in
// its own place. See app/Programs.h.
#include "app/Programs.h"

int main(int argc, char** argv)
{
    return StartInstead(SurelyOpensWindow(argc, argv) ? kWindowProgram : kBatchProgram, argv);
}
