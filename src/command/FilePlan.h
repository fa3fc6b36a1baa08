#pragma once

#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "command/ToolChannel.h"
#include "files/FileList.h"

#include <wx/string.h>

// The three operations over the selected files.
enum class Operation
{
    Info,
    Encode,
    Decode
};

// What an operation does with one listed file: refuse it with a warning, or
// run the tool stored under toolKey on it.
struct FilePlan
{
    wxString refusal; // the warning row; empty when the tool is to run
    wxString toolKey; // settings key of the tool's path
    // How the input reaches the tool: through ffmpeg when the tool cannot
    // read it. Info then runs ffprobe, and toolKey is ffmpeg's.
    InputRoute route = InputRoute::Direct;
    // The settings key of ffmpeg when the input goes through it, which must
    // be found first; empty when it does not.
    wxString decoderKey;
    CommandMode mode = CommandMode::Info;
    FileType inputType = FileType::Wav; // what the command is built for
    wxString output;                    // the file the tool writes; empty for Info
    ToolChannel channel = ToolChannel::StandardOutput;

    bool Refused() const { return !refusal.empty(); }
};

// The mode of the commands an operation builds.
CommandMode ModeOf(Operation operation);

// Decides by the file's type and, for what the tools cannot all read, by its
// name and header (InputFormat.h); outputs already on disk or taken by an
// earlier file of the run are refused by RefuseOverwrite.
FilePlan PlanFile(Operation operation, FileType type, const wxString& path);

// Turns plan into a refusal to overwrite its output.
void RefuseOverwrite(FilePlan& plan);

// "Encode", "Decode" or "Info".
wxString OperationName(Operation operation);
// "Encoding", "Decoding" or "Inspecting".
wxString OperationVerb(Operation operation);
