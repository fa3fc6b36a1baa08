#pragma once

#include <cerrno>

// The error a system call gives when the process, or the whole system, has
// no descriptor left to open one more file, pipe or folder with.
inline bool IsOutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}
