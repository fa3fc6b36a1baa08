/*
 * Turns an operation and a file's type into the tool key, mode, channel and output path to run
 * with, or into a refusal that leaves no tool key.
 */
#include "run/FilePlan.h"

#include "app/Constants.h"
#include "command/BuildCommand.h"

#include <wx/intl.h>

FilePlan PlanFile(Operation operation, FileType type, const wxString& path)
{
    const bool isOpus = type == FileType::Opus;
    FilePlan plan;
    // Every type but Opus is planned as Wav.
    plan.inputType = isOpus ? FileType::Opus : FileType::Wav;
    switch (operation) {
    case Operation::Info:
        plan.toolKey = isOpus ? kOpusInfoKey : kSoxiInfoKey;
        plan.mode = CommandMode::Info;
        plan.channel = ToolChannel::StandardOutput;
        // Info gets no output path and reads standard output, so it leaves before the steps Encode
        // and Decode share.
        return plan;
    case Operation::Encode:
        if (isOpus)
            plan.refusal = wxGetTranslation("     Warning : Can't Opus encode an Opus file");
        plan.toolKey = kOpusEncKey;
        plan.mode = CommandMode::Encode;
        break;
    case Operation::Decode:
        if (!isOpus)
            plan.refusal = wxGetTranslation("     Warning : Can't Opus decode a non-Opus file");
        plan.toolKey = kOpusDecKey;
        plan.mode = CommandMode::Decode;
        break;
    }
    plan.channel = ToolChannel::StandardError;
    // A refused plan keeps its mode and channel but gets no output path, as when Encode meets an
    // Opus file.
    if (plan.Refused())
        plan.toolKey.clear();
    else
        plan.output = BuildCommand::OutputPath(plan.mode, path);
    return plan;
}

void RefuseOverwrite(FilePlan& plan)
{
    // The warning is built from the output path, so PlanFile must have set one; it stays in the
    // plan.
    plan.refusal = wxGetTranslation("     Warning : Won't overwrite ") + plan.output;
    plan.toolKey.clear();
}

wxString OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Info:
        return wxGetTranslation("Info");
    case Operation::Encode:
        return wxGetTranslation("Encode");
    case Operation::Decode:
        return wxGetTranslation("Decode");
    }
    // A value that matches no case gets an empty name.
    return wxString();
}
