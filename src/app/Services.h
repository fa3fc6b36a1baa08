#pragma once

// The process-wide service objects: iniHandler, verifyPath, fileList,
// commandArgs, buildCommand and runCommand, each declared by its class's
// header. The program makes them as its window opens and deletes them once
// the window is gone (app/MainWindow.h).

// Creates the six objects, in the order above, where they do not exist yet.
void CreateServices();
// Deletes them in the reverse order of creation and clears the pointers.
void DestroyServices();
