#pragma once

class IniHandler;
class VerifyPath;
class FileList;
class CommandArgs;
class BuildCommand;
class RunCommand;

// The process-wide service objects. They exist from static initialisation on
// and are deleted by the main window's destructor.
extern IniHandler* iniHandler;
extern VerifyPath* verifyPath;
extern FileList* fileList;
extern CommandArgs* commandArgs;
extern BuildCommand* buildCommand;
extern RunCommand* runCommand;

// Creates the six objects, in the order above, where they do not exist yet.
void CreateServices();
// Deletes them in the reverse order of creation and clears the pointers.
void DestroyServices();
