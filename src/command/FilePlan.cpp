/*
 * Turns an operation and a listed file into a plan that is carried out elsewhere. PlanFile first
 * settles the type and mode, then the tool's key and the route, and last the output, or clears the
 * keys of a refused plan. RefuseOverwrite can turn a finished plan into a refusal later, once its
 * output is known to be taken.
 */
#include "command/FilePlan.h"

#include "base/SettingsKeys.h"
#include "command/BuildCommand.h"
#include "command/WarningRow.h"
#include "files/InputFormat.h"

#include <wx/intl.h>

namespace
{
// Holds untranslated message ids: they are looked up at each call, so the static table does not
// fix a language.
struct OperationTexts
{
    const char* name; // "Encode"
    const char* verb; // "Encoding", for the progress
};

// The verbs' own context: "Encoding" is also the label of an option.
const char kProgressContext[] = "progress";

const OperationTexts& TextsOf(Operation operation)
{
    // In the order of Operation.
    static const OperationTexts texts[] = {{wxTRANSLATE("Info"), wxTRANSLATE_IN_CONTEXT("progress", "Inspecting")},
                                           {wxTRANSLATE("Encode"), wxTRANSLATE_IN_CONTEXT("progress", "Encoding")},
                                           {wxTRANSLATE("Decode"), wxTRANSLATE_IN_CONTEXT("progress", "Decoding")}};
    // Info is 0, Encode 1, Decode 2: an Operation without a row in the table would read past its
    // end.
    return texts[static_cast<size_t>(operation)];
}
} // namespace

// Operations count from 0 and modes from 1, so they are matched by name and cannot be cast.
CommandMode ModeOf(Operation operation)
{
    switch (operation) {
    case Operation::Encode:
        return CommandMode::Encode;
    case Operation::Decode:
        return CommandMode::Decode;
    case Operation::Info:
        break;
    }
    return CommandMode::Info;
}

FilePlan PlanFile(Operation operation, FileType type, const wxString& path)
{
    const bool isOpus = type == FileType::Opus;
    FilePlan plan;
    // Any type but Opus becomes Wav, which makes BuildCommand pick the soxi tool for a direct
    // Info.
    plan.inputType = isOpus ? FileType::Opus : FileType::Wav;
    plan.mode = ModeOf(operation);
    switch (operation) {
    case Operation::Info:
        plan.toolKey = isOpus ? kOpusInfoKey : kSoxiInfoKey;
        plan.channel = ToolChannel::StandardOutput;
        if (!isOpus && !SoxiReads(path)) {
            // ffprobe tells on its standard error.
            plan.route = InputRoute::ThroughFFmpeg;
            // BuildCommand derives the path of ffprobe from that of ffmpeg, so ffmpeg's key serves
            // as both.
            plan.toolKey = plan.decoderKey = kFFmpegKey;
            plan.channel = ToolChannel::StandardError;
        }
        return plan;
    case Operation::Encode:
        if (isOpus)
            plan.refusal = WarningRow(_("Can't Opus encode an Opus file"));
        plan.toolKey = kOpusEncKey;
        if (!isOpus && !EncoderReads(path)) {
            plan.route = InputRoute::ThroughFFmpeg;
            plan.decoderKey = kFFmpegKey;
        }
        break;
    case Operation::Decode:
        if (!isOpus)
            plan.refusal = WarningRow(_("Can't Opus decode a non-Opus file"));
        plan.toolKey = kOpusDecKey;
        break;
    }
    plan.channel = ToolChannel::StandardError;
    // The switch may have set keys for a refused file, such as the encoder's for an Opus input.
    // They are cleared so that the plan names no tool.
    if (plan.Refused()) {
        plan.toolKey.clear();
        plan.decoderKey.clear();
    } else
        plan.output = BuildCommand::OutputPath(plan.mode, path);
    return plan;
}

// Needs plan.output for its message and leaves it set, whereas a refusal by PlanFile has no
// output.
void RefuseOverwrite(FilePlan& plan)
{
    plan.refusal = WarningRow(wxString::Format(_("Won't overwrite %s"), plan.output));
    plan.toolKey.clear();
    plan.decoderKey.clear();
}

wxString OperationName(Operation operation)
{
    return wxGetTranslation(TextsOf(operation).name);
}

wxString OperationVerb(Operation operation)
{
    // The context must equal the literal in the table's macros, or the translation is not found.
    return wxGetTranslation(TextsOf(operation).verb, wxString(), kProgressContext);
}
