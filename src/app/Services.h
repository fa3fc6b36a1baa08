#pragma once

// The process-wide service objects: iniHandler, verifyPath, fileList,
// commandArgs, buildCommand and runCommand, each declared by its class's
// header and defined here. The program makes them as its window opens, or
// as it runs without a window, and deletes them once that is over
// (app/MainWindow.h, app/BatchMode.h). Only the window and the program
// itself use these pointers: the code below them is handed the objects it
// needs, and the engine's tests, which link no part of the program, make
// their own.

// Creates the six objects, in the order above, where they do not exist yet.
void CreateServices();
// Deletes them in the reverse order of creation and clears the pointers.
void DestroyServices();
