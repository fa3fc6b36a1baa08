#include "run/BatchRun.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "command/BuildCommand.h"
#include "command/ToolOptions.h"
#include "command/VerifyPath.h"
#include "command/WarningRow.h"
#include "files/InputFormat.h"
#include "run/Jobs.h"
#include "run/RunCommand.h"
#include "run/ToolOutput.h"
#include "run/ToolProgress.h"

#include <algorithm>
#include <wx/filename.h>
#include <wx/intl.h>

namespace
{
bool OutputExists(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// The bytes of a WAV file's header that give its length.
constexpr size_t kWavHeadBytes = 12;

// A decoded WAV file that was not written in full. The decoder exits 0 even
// when a write failed on a full disk. It writes a WAV header into any name
// ending in .wav: a file that does not begin with one lost its first writes,
// while later ones went through. It writes the lengths in the header last,
// once all its audio is written, and past 2 GiB leaves them unset.
bool CutShortWav(const OutputClaim::Contents& output)
{
    constexpr long long kLengthsLeftUnset = 0x7FFFFFFF;
    const std::string& head = output.head;
    if (head.size() < kWavHeadBytes)
        // Shorter than a header's first bytes; or they could not be read.
        return output.size < static_cast<long long>(kWavHeadBytes);
    if (head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return true;
    if (output.size >= kLengthsLeftUnset)
        return false;
    const auto byte = [&head](size_t at) { return static_cast<long long>(static_cast<unsigned char>(head[at])); };
    const long long riffSize = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    return riffSize + 8 != output.size;
}

// Why no file of the run may run with these options, as a warning row;
// empty when they may.
wxString OptionRefusal(CommandMode mode, const CommandArgs& options)
{
    // The tool would take what follows the options as that option's value.
    const wxString wanting = OptionWantingValue(mode, options);
    if (!wanting.empty())
        // TRANSLATORS: %s is an option, such as --save-range, given last in
        // the Extra text without the value it needs.
        return WarningRow(wxString::Format(_("Won't run: the option %s has no value after it"), wanting));
    // The output is the tool's standard output.
    const wxString prints = OptionThatOnlyPrints(mode, options);
    if (!prints.empty())
        // TRANSLATORS: %s is an option such as --help or --version.
        return WarningRow(
            wxString::Format(_("Won't run: with the option %s the tool only prints its own text"), prints));
    return wxString();
}

wxString FailureText(const ToolCommand& command, const ToolOutcome& outcome, bool stopped)
{
    wxString tool = wxFileName(command.program).GetFullName();
    int signal = outcome.signal;
    int status = outcome.exitStatus;
    // Of a pipeline, the decoder is named when it failed before the encoder
    // ended: the encoder then failed, if it did, for the input it did not
    // get. A decoder that ran on after the encoder had failed failed for
    // want of a reader.
    if (!stopped && command.decoder && outcome.FeederFailed() &&
        !(outcome.ToolFailed() && outcome.feederOutlivedTool)) {
        tool = wxFileName(command.decoder->program).GetFullName();
        signal = outcome.feederSignal;
        status = outcome.feederExitStatus;
    }
    // TRANSLATORS: %s is the tool's file name, "opusenc" and the like.
    if (stopped)
        return wxString::Format(_("%s was stopped"), tool);
    if (signal != 0)
        return wxString::Format(_("%s failed (signal %d)"), tool, signal);
    return wxString::Format(_("%s failed (exit status %d)"), tool, status);
}

BatchRun::Clock& OwnClock()
{
    static BatchRun::Clock clock;
    return clock;
}

std::chrono::steady_clock::time_point Now()
{
    return OwnClock() ? OwnClock()() : std::chrono::steady_clock::now();
}
} // namespace

void BatchRun::SetClock(Clock clock)
{
    OwnClock() = std::move(clock);
}

BatchRun::BatchRun(Operation operation, const BuildCommand& build, std::vector<File> files, int jobs, Hooks hooks)
    : m_operation(operation), m_options(build.Options()),
      m_build(std::make_unique<BuildCommand>(build.With(m_options))),
      m_optionRefusal(OptionRefusal(ModeOf(operation), m_options)), m_hooks(std::move(hooks))
{
    // The tools, and the file made ready ahead, find the descriptors they
    // need.
    const int allowed = ToolsTheDescriptorsAllow();
    m_jobs = static_cast<size_t>(std::clamp(jobs, 1, std::min(allowed, kMaxJobs)));
    m_roomForOneMore = static_cast<size_t>(allowed) > m_jobs;
    m_counts[static_cast<size_t>(State::Waiting)] = files.size();
    m_items.reserve(files.size());
    for (File& file : files) {
        m_items.emplace_back();
        m_items.back().file = std::move(file);
    }
}

BatchRun::~BatchRun()
{
    // The thread goes first: nothing is launched from here on.
    m_launcher.reset();
    if (m_standby != kNoStandby) {
        Item& item = m_items[m_standby];
        // A tool launched for it is killed by its start.
        item.start.reset();
        item.claim.Remove();
    }
}

void BatchRun::SetOutputRules(const OutputRules& rules)
{
    m_rules = rules;
    // Spelled once as every output and folder of the run spells it.
    m_rules.folder = AbsoluteOutputFolder(rules.folder);
    std::vector<wxString> inputs;
    inputs.reserve(m_items.size());
    for (const Item& item : m_items)
        inputs.push_back(item.file.path);
    m_root = CommonFolder(inputs);
}

void BatchRun::NextFreeNumber(const wxString& unnumbered, int& number, wxString& output, std::string& key) const
{
    do {
        output = NumberedOutput(unnumbered, ++number);
        key = OutputClaim::KeyOf(output);
    } while (number < kMaxOutputNumber && (m_reservedOutputs.count(key) || OutputExists(output)));
}

void BatchRun::Start()
{
    m_startTime = Now();
    // The launcher's thread wakes at each exit, which pays where a processor
    // is left for it. Where every processor runs a tool, its wake-ups take
    // their time from the tools, and the window's thread starts the next
    // tool as soon: it sees to each exit at once.
    if (m_items.size() > m_jobs && m_roomForOneMore && m_jobs < static_cast<size_t>(ProcessorCount()))
        m_launcher = StandbyLauncher::Create();
    Pump();
}

void BatchRun::SkipRest()
{
    m_skipRest = true;
    DropStandby();
    CheckDone();
}

void BatchRun::Stop()
{
    m_stopped = true;
    DropStandby();
    for (Item& item : m_items)
        if (item.state == State::Running && item.process)
            item.process->Stop();
    CheckDone();
}

void BatchRun::Pump()
{
    // Called from the event loop: the processes of finished tools are no
    // longer inside their own handlers.
    if (!m_pumping) {
        m_ended.clear();
        m_awaitingRoom = false;
    }
    BeginWhatMay();
}

void BatchRun::BeginWhatMay()
{
    // A file's tool-location dialog runs the event loop: tools finishing
    // meanwhile hand over their rows, but no file begins inside it.
    if (m_pumping || m_done)
        return;
    BeginFiles();
    Flush();
    CheckDone();
    if (m_hooks.changed && !m_done)
        m_hooks.changed();
}

bool BatchRun::MoreToBegin() const
{
    return !m_stopped && !m_skipRest && m_next < m_items.size();
}

void BatchRun::BeginFiles()
{
    m_pumping = true;
    while (m_running < m_jobs && !m_awaitingRoom) {
        if (m_standby != kNoStandby)
            LaunchStandby();
        else if (const size_t twin = TwinToBegin(); twin != kNoTwin)
            Begin(twin);
        else if (MoreToBegin())
            Begin(m_next++);
        else
            break;
    }
    m_pumping = false;
    PrepareStandby();
}

void BatchRun::PrepareStandby()
{
    if (!m_launcher || m_standby != kNoStandby || m_running < m_jobs || m_awaitingRoom || !MoreToBegin())
        return;
    // Otherwise the file is refused, or not to be decided yet: that comes
    // at its turn.
    if (Prepare(m_next, true)) {
        m_standby = m_next++;
        if (ToolStart* start = m_items[m_standby].start.get())
            m_launcher->Arm(*start);
    }
}

void BatchRun::LaunchStandby()
{
    const size_t index = m_standby;
    m_standby = kNoStandby;
    m_launcher->Take();
    Launch(index);
}

void BatchRun::DropStandby()
{
    if (m_standby == kNoStandby)
        return;
    m_launcher->Take();
    Item& item = m_items[m_standby];
    if (item.start && item.start->Tried()) {
        const bool pumping = m_pumping;
        m_pumping = true;
        LaunchStandby();
        m_pumping = pumping;
        return;
    }
    // Never started: it is skipped like the files after it.
    item.start.reset();
    item.claim.Remove();
    GiveBackOutputs(item);
    m_standby = kNoStandby;
}

void BatchRun::Begin(size_t index)
{
    m_lastBegun = index;
    if (Prepare(index))
        Launch(index);
    else if (m_awaitingRoom)
        m_next = index; // it begins again once a tool has ended
    else if (m_twinHolder != kNoTwin)
        m_twins.push_back({index, m_twinHolder}); // it begins once its twin has ended
    m_twinHolder = kNoTwin;
}

size_t BatchRun::TwinToBegin()
{
    if (m_stopped || m_skipRest)
        return kNoTwin;
    for (auto twin = m_twins.begin(); twin != m_twins.end(); ++twin) {
        if (m_items[twin->holder].state == State::Running)
            continue;
        const size_t index = twin->file;
        m_twins.erase(twin);
        return index;
    }
    return kNoTwin;
}

bool BatchRun::AwaitRoom(bool standby)
{
    if (standby)
        return true;
    // With no tool of the run running, and none just ended, no descriptor
    // comes back.
    if (m_running == 0 && !m_handingOver)
        return false;
    m_awaitingRoom = true;
    return true;
}

bool BatchRun::Prepare(size_t index, bool standby)
{
    Item& item = m_items[index];
    item.plan = PlanFile(m_operation, item.file.type, item.file.path);
    FilePlan& plan = item.plan;
    if (!plan.Refused() && !plan.output.empty() && !m_optionRefusal.empty()) {
        // The options would have the tool write something else than the
        // output: nothing runs, and the file fails.
        if (!standby) {
            plan.refusal = m_optionRefusal;
            Refuse(item, State::Failed);
        }
        return false;
    }
    // The tools replace an existing output without asking, and two files of
    // one run may lead to the same output.
    OutputName name;
    if (!plan.Refused() && !plan.output.empty() && !PlaceAndNumber(index, standby, name))
        return false;
    // A standby is only made of a file whose tool will run, and nothing of
    // it is made on disk but its output: whatever else becomes of a file
    // comes at its turn.
    if (plan.Refused()) {
        if (!standby)
            Refuse(item, State::Refused);
        return false;
    }
    if (standby ? !StandbyMayBegin(item) : !LocateTools(item))
        return false;
    if (!plan.output.empty() && !ReserveOutput(index, standby, name))
        return false;
    return BuildStart(item, standby, name);
}

bool BatchRun::PlaceAndNumber(size_t index, bool standby, OutputName& name)
{
    FilePlan& plan = m_items[index].plan;
    plan.output = PlaceOutput(plan.output, m_rules, m_root);
    name.key = OutputClaim::KeyOf(plan.output);
    wxString blocked;
    const auto holder = m_reservedOutputs.find(name.key);
    if (!m_rules.folder.empty() && OutputClaim::WayBlocked(m_rules.folder, plan.output, &blocked)) {
        // A link or a file where a subfolder of the output belongs.
        plan.refusal = blocked;
        plan.toolKey.clear();
    } else if (holder != m_reservedOutputs.end()) {
        // An earlier file of the run has the output. Should it fail, its
        // output is removed and the name is free again: this file waits
        // for its end, and begins once it has ended. Once it is done,
        // this file is refused, whatever the rules say of outputs on
        // disk.
        const Item& earlier = m_items[holder->second];
        if (earlier.state == State::Running) {
            // Set aside, while the files after it go on.
            if (!standby)
                m_twinHolder = holder->second;
            return false;
        }
        // TRANSLATORS: %s is the file of the run that has the output.
        plan.refusal = WarningRow(wxString::Format(_("Same output as %s, earlier in this run"), earlier.file.path));
        plan.toolKey.clear();
    } else if (OutputExists(plan.output)) {
        if (m_rules.ifExists == IfExists::Number) {
            name.unnumbered = plan.output;
            NextFreeNumber(name.unnumbered, name.number, plan.output, name.key);
        } else {
            RefuseOverwrite(plan);
        }
    }
    return true;
}

bool BatchRun::StandbyMayBegin(const Item& item) const
{
    const FilePlan& plan = item.plan;
    if (!m_hooks.toolKnown || !m_hooks.toolKnown(plan.toolKey) ||
        (!plan.decoderKey.empty() && !m_hooks.toolKnown(plan.decoderKey)))
        return false;
    return m_rules.folder.empty() || plan.output.empty() || wxFileName::DirExists(wxFileName(plan.output).GetPath());
}

bool BatchRun::LocateTools(Item& item)
{
    FilePlan& plan = item.plan;
    // A dialog that asks for the tool may come: what runs meanwhile is
    // shown first.
    if (m_hooks.changed && m_hooks.toolKnown &&
        (!m_hooks.toolKnown(plan.toolKey) || (!plan.decoderKey.empty() && !m_hooks.toolKnown(plan.decoderKey))))
        m_hooks.changed();
    if (!plan.decoderKey.empty() && !LocateDecoder(plan.decoderKey)) {
        if (m_stopped || m_skipRest) {
            SetState(item, State::Skipped);
            return false;
        }
        // TRANSLATORS: %s is the input, an MP3 or the like.
        plan.refusal = WarningRow(wxString::Format(_("%s needs ffmpeg to be read"), item.file.path));
        Refuse(item, State::Failed);
        return false;
    }
    if (!m_hooks.locateTool(plan.toolKey) || m_stopped || m_skipRest) {
        SetState(item, State::Skipped);
        return false;
    }
    return true;
}

bool BatchRun::ReserveOutput(size_t index, bool standby, OutputName& name)
{
    Item& item = m_items[index];
    FilePlan& plan = item.plan;
    // The output is made here before the tool runs, so that whatever took
    // its name meanwhile (another program, another window, a link, this
    // same file under another spelling) is never written over.
    if (!m_rules.folder.empty() && !MakeOutputFolders(item, standby, name))
        return false;
    wxString error;
    const OutputClaim::Result claimed = ClaimFreeName(index, name, error);
    if (claimed == OutputClaim::Result::Failed && item.claim.OutOfDescriptors() && AwaitRoom(standby)) {
        item.claim.Release();
        GiveBack(name);
        return false;
    }
    if (claimed != OutputClaim::Result::Claimed) {
        // Nothing of it is kept: its folder is let go, and the name is
        // free for a later file of the run.
        item.claim.Release();
        GiveBack(name);
        if (standby)
            return false;
    }
    switch (claimed) {
    case OutputClaim::Result::Claimed:
        // The output the file would have had unnumbered is its own in
        // this run too, so that a later file with that output is
        // refused as it is when nothing is there.
        if (!name.unnumbered.empty())
            Reserve(index, OutputClaim::KeyOf(name.unnumbered), name);
        break;
    case OutputClaim::Result::Exists:
        RefuseOverwrite(plan);
        Refuse(item, State::Refused);
        return false;
    case OutputClaim::Result::Failed:
        // TRANSLATORS: the output file, then the system's reason.
        plan.refusal = WarningRow(wxString::Format(_("Can't create %s (%s)"), plan.output, error));
        Refuse(item, State::Failed);
        return false;
    }
    return true;
}

bool BatchRun::MakeOutputFolders(Item& item, bool standby, OutputName& name)
{
    FilePlan& plan = item.plan;
    wxString problem;
    bool outOfDescriptors = false;
    const OutputClaim::Result made = item.claim.MakeFolders(m_rules.folder, plan.output, &problem, &outOfDescriptors);
    if (made != OutputClaim::Result::Claimed) {
        if (standby || (outOfDescriptors && AwaitRoom(standby)))
            return false;
        plan.refusal = problem;
        Refuse(item, made == OutputClaim::Result::Exists ? State::Refused : State::Failed);
        return false;
    }
    // By the identity of the folder that is there now.
    name.key = OutputClaim::KeyOf(plan.output);
    return true;
}

OutputClaim::Result BatchRun::ClaimFreeName(size_t index, OutputName& name, wxString& error)
{
    Item& item = m_items[index];
    FilePlan& plan = item.plan;
    Reserve(index, name.key, name);
    OutputClaim::Result claimed = item.claim.Claim(plan.output, &error);
    // A name taken since it was looked at takes the next number.
    while (claimed == OutputClaim::Result::Exists && m_rules.ifExists == IfExists::Number &&
           name.number < kMaxOutputNumber) {
        if (name.unnumbered.empty())
            name.unnumbered = plan.output;
        NextFreeNumber(name.unnumbered, name.number, plan.output, name.key);
        Reserve(index, name.key, name);
        claimed = item.claim.Claim(plan.output, &error);
    }
    return claimed;
}

bool BatchRun::BuildStart(Item& item, bool standby, OutputName& name)
{
    const FilePlan& plan = item.plan;
    // The tool writes into the very output claimed above: it gets the file
    // open, and never its name, which another program could point elsewhere
    // meanwhile.
    item.command = m_build->Build(plan.inputType, plan.mode, item.file.path, plan.output, plan.route);
    item.start = RunCommand::Prepare(item.command, item.claim.Descriptor());
    if (item.start && item.start->OutOfDescriptors() && AwaitRoom(standby)) {
        item.start.reset();
        item.claim.Remove();
        GiveBack(name);
        return false;
    }
    item.outputKeys = std::move(name.reserved);
    return true;
}

void BatchRun::Reserve(size_t index, const std::string& key, OutputName& name)
{
    if (m_reservedOutputs.emplace(key, index).second)
        name.reserved.push_back(key);
}

void BatchRun::GiveBack(OutputName& name)
{
    for (const std::string& key : name.reserved)
        m_reservedOutputs.erase(key);
    name.reserved.clear();
}

void BatchRun::Launch(size_t index)
{
    Item& item = m_items[index];
    m_lastBegun = index;
    item.process = std::make_unique<ToolProcess>();
    SetState(item, State::Running);
    ++m_running;
    if (!item.start) {
        // The program is not a runnable file.
        SetState(item, State::Failed);
        wxArrayString rows = RunCommand::Rows(item.command, *item.process);
        item.rows.swap(rows);
        item.claim.Remove();
        GiveBackOutputs(item);
        --m_running;
        return;
    }
    // The encoder and the decoder tell how far they are with the file.
    if (m_operation != Operation::Info) {
        if (m_operation == Operation::Decode)
            item.seconds = OpusSeconds(item.file.path);
        item.process->WatchRows([this, index](const wxString& row) { SawRow(index, row); });
    }
    // While the run's tools are short, each is read once at its end.
    if (m_shortTools)
        item.process->WatchChannelsLater();
    item.launched = std::chrono::steady_clock::now();
    const std::unique_ptr<ToolStart> start = std::move(item.start);
    RunCommand::Start(*item.process, item.command, *start, item.plan.channel, [this, index] { OnToolFinished(index); });
    // A tool that could not start has finished already.
    // The launcher's thread sees the exit first and starts the next tool;
    // this thread is told after that, so that it does not run meanwhile and
    // the system gives the new tool a processor of its choice.
    if (m_launcher && item.state == State::Running)
        item.exitWatch = m_launcher->WatchExit(item.process->ExitDescriptor(), item.process->HandOverExitNotice());
}

void BatchRun::GiveBackOutputs(Item& item)
{
    for (const std::string& key : item.outputKeys)
        m_reservedOutputs.erase(key);
    item.outputKeys.clear();
}

void BatchRun::Refuse(Item& item, State state)
{
    item.rows.Add(wxString());
    item.rows.Add(DisplayFileName(item.file.path));
    item.rows.Add(DisplayFileName(item.plan.refusal));
    SetState(item, state);
}

void BatchRun::NotStarted(Item& item)
{
    // The tool as its failure would name it: the program stored for it, else
    // its usual name.
    const FilePlan plan = PlanFile(m_operation, item.file.type, item.file.path);
    wxString tool =
        wxFileName(m_build->Build(plan.inputType, plan.mode, item.file.path, plan.output, plan.route).program)
            .GetFullName();
    if (tool.empty()) {
        wxString key = plan.toolKey;
        if (key.empty()) // refused: its operation's tool
            key = plan.mode == CommandMode::Decode ? kOpusDecKey : kOpusEncKey;
        // Info on what soxi does not read runs the ffprobe beside ffmpeg.
        tool = key == kFFmpegKey && plan.mode == CommandMode::Info ? wxString(wxS("ffprobe")) : ToolBaseName(key);
    }
    item.rows.Add(wxString());
    item.rows.Add(DisplayFileName(item.file.path));
    // TRANSLATORS: %s is the tool, "opusenc" and the like.
    item.rows.Add(WarningRow(wxString::Format(_("%s was not started (the run was stopped)"), tool)));
}

void BatchRun::OnToolFinished(size_t index)
{
    --m_running;
    // Its exit is seen to here: only an exit not seen to yet may launch the
    // standby in its place.
    if (m_launcher)
        m_launcher->Forget(m_items[index].exitWatch);
    // The next file's tool starts before this one's rows and output are
    // seen to, so that it runs meanwhile. It begins here when it needs no
    // dialog and there are descriptors for it while this one's are still
    // open; otherwise from the event loop, since a dialog must not run
    // inside this handler.
    const bool beginHere =
        !m_pumping && !m_awaitingRoom &&
        (m_standby != kNoStandby || (m_roomForOneMore && MoreToBegin() && NextBeginsWithoutDialog()));
    if (beginHere) {
        m_handingOver = true;
        BeginFiles();
        m_handingOver = false;
        // What this tool holds is closed once its handler is left: the file
        // that found no descriptor for it tries again then.
        if (m_awaitingRoom)
            CallAfter(&BatchRun::Pump);
    }
    SeeToFinished(m_items[index]);
    Flush();
    if (beginHere) {
        // A file set aside for this one's output may begin now.
        if (!m_twins.empty())
            CallAfter(&BatchRun::Pump);
        if (!m_releaseAsked) {
            m_releaseAsked = true;
            CallAfter([this] {
                m_releaseAsked = false;
                m_ended.clear();
            });
        }
        CheckDone();
        if (m_hooks.changed && !m_done)
            m_hooks.changed();
        return;
    }
    // The last tool of the run ends it at once.
    const bool twinsWait = !m_twins.empty() && !m_stopped && !m_skipRest;
    if (!MoreToBegin() && !twinsWait && m_standby == kNoStandby && m_running == 0 && !m_pumping) {
        CheckDone();
        return;
    }
    CallAfter(&BatchRun::Pump);
    if (m_hooks.changed && !m_pumping)
        m_hooks.changed();
}

void BatchRun::SeeToFinished(Item& item)
{
    m_shortTools =
        std::chrono::steady_clock::now() - item.launched < std::chrono::milliseconds(ToolProcess::kShortToolMs);
    const ToolOutcome& outcome = item.process->Outcome();
    // Taken, not copied: a tool's rows may be many thousands.
    wxArrayString rows = RunCommand::Rows(item.command, *item.process);
    item.rows.swap(rows);
    const wxString& output = item.plan.output;
    if (outcome.Failed()) {
        // A tool that fails once it was asked to stop was stopped.
        const bool stopped = m_stopped && outcome.started;
        SetState(item, stopped ? State::Stopped : State::Failed);
        if (outcome.started) {
            // Info keeps what the tool found, on its standard output; why it
            // failed it says on its standard error.
            if (item.plan.channel == ToolChannel::StandardOutput && !stopped)
                AppendToolLines(item.rows, item.process->OtherChannel());
            wxString warning = FailureText(item.command, outcome, stopped);
            // The output was made empty for this run: what is in it now is
            // the failed tool's partial work.
            const bool partial = item.claim.Size() > 0;
            if (item.claim.Remove() && partial)
                // TRANSLATORS: the first %s is the warning before it
                // ("opusenc was stopped"), the second the file removed.
                warning = wxString::Format(_("%s, removed the partial %s"), warning, DisplayFileName(output));
            item.rows.Add(WarningRow(warning));
        }
        item.claim.Remove();
    } else if (output.empty()) {
        SetState(item, State::Done);
    } else {
        const bool decoded = item.plan.mode == CommandMode::Decode;
        const OutputClaim::Contents left = item.claim.Look(decoded ? kWavHeadBytes : 0);
        if (left.size <= 0) {
            // Claimed success on a full disk leaves nothing, or an empty file.
            SetState(item, State::Failed);
            item.claim.Remove();
            item.rows.Add(WarningRow(wxString::Format(_("%s was not written"), DisplayFileName(output))));
        } else if (decoded && CutShortWav(left)) {
            SetState(item, State::Failed);
            item.rows.Add(WarningRow(wxString::Format(
                item.claim.Remove() ? _("%s was not written in full and was removed") : _("%s was not written in full"),
                DisplayFileName(output))));
        } else {
            SetState(item, State::Done);
        }
    }
    item.claim.Release();
    if (item.state != State::Done)
        GiveBackOutputs(item);
    // This runs inside the process's own handler: it is deleted later.
    m_ended.push_back(std::move(item.process));
}

bool BatchRun::LocateDecoder(const wxString& key)
{
    // The user is asked once a run: without it, the files that need it each
    // say so.
    if (m_missingDecoders.count(key))
        return false;
    if (m_hooks.locateTool(key))
        return true;
    m_missingDecoders.insert(key);
    return false;
}

bool BatchRun::NextBeginsWithoutDialog()
{
    if (!m_hooks.toolKnown)
        return false;
    const Item& next = m_items[m_next];
    const FilePlan plan = PlanFile(m_operation, next.file.type, next.file.path);
    if (plan.Refused())
        return true;
    if (!plan.decoderKey.empty() && !m_missingDecoders.count(plan.decoderKey) && !m_hooks.toolKnown(plan.decoderKey))
        return false;
    return m_hooks.toolKnown(plan.toolKey);
}

void BatchRun::Flush()
{
    while (m_flushed < m_items.size()) {
        Item& item = m_items[m_flushed];
        if (item.state == State::Waiting || item.state == State::Running)
            break;
        // Its command was shown as its tool started.
        if (item.headShown > 0)
            item.rows.RemoveAt(0, std::min(item.headShown, item.rows.size()));
        if (!item.rows.empty() && m_hooks.appendRows)
            m_hooks.appendRows(m_flushed, item.rows);
        item.rows.clear();
        ++m_flushed;
    }
    // The next file's command shows while its tool runs, its lines once it
    // has ended: the rows stay in the order of the selection.
    if (m_flushed < m_items.size()) {
        Item& next = m_items[m_flushed];
        if (next.state == State::Running && next.headShown == 0 && next.process && m_hooks.appendRows) {
            wxArrayString head = RunCommand::HeadRows(next.command);
            next.headShown = head.size();
            m_hooks.appendRows(m_flushed, head);
        }
    }
}

void BatchRun::CheckDone()
{
    if (m_done || m_pumping || m_running > 0)
        return;
    if ((m_next < m_items.size() || m_standby != kNoStandby || !m_twins.empty()) && !m_stopped && !m_skipRest)
        return;
    for (Item& item : m_items) {
        if (item.state != State::Waiting)
            continue;
        SetState(item, State::Skipped);
        // A stopped run says which files it left, so that they can be
        // selected and run again.
        if (m_stopped)
            NotStarted(item);
    }
    m_next = m_items.size();
    m_twins.clear();
    Flush();
    m_done = true;
    m_endTime = Now();
    if (m_hooks.finished)
        m_hooks.finished();
}

void BatchRun::SetState(Item& item, State state)
{
    --m_counts[static_cast<size_t>(item.state)];
    ++m_counts[static_cast<size_t>(state)];
    item.state = state;
}

size_t BatchRun::Count(State state) const
{
    return m_counts[static_cast<size_t>(state)];
}

void BatchRun::SawRow(size_t index, const wxString& row)
{
    Item& item = m_items[index];
    const std::optional<double> progress = ProgressOf(row, item.seconds);
    if (!progress || *progress <= item.progress)
        return;
    item.progress = *progress;
    if (m_hooks.changed)
        m_hooks.changed();
}

double BatchRun::Progress() const
{
    double progress = 0;
    for (const Item& item : m_items) {
        if (item.state == State::Running)
            progress += std::min(item.progress, 0.99);
        else if (item.state != State::Waiting)
            progress += 1;
    }
    return progress;
}

size_t BatchRun::FinishedCount() const
{
    return m_items.size() - Count(State::Waiting) - Count(State::Running);
}

wxString BatchRun::ProgressText() const
{
    // The files that run, in the order of the selection; between two files,
    // the one that began last. A long list is cut short.
    constexpr size_t kNamesShown = 3;
    constexpr size_t kNameChars = 40;
    std::vector<size_t> running;
    size_t more = 0;
    for (size_t i = m_flushed; i < m_next && i < m_items.size(); ++i)
        if (m_items[i].state == State::Running) {
            if (running.size() < kNamesShown)
                running.push_back(i);
            else
                ++more;
        }
    if (running.empty())
        running.push_back(m_lastBegun);
    wxString names;
    for (size_t i : running) {
        wxString name = DisplayFileName(wxFileName(m_items[i].file.path).GetFullName());
        if (name.length() > kNameChars)
            name = name.Left(kNameChars / 2 - 1) + wxString::FromUTF8("\u2026") + name.Right(kNameChars / 2);
        names << (names.empty() ? "" : ", ") << name;
    }
    if (more)
        // TRANSLATORS: follows the names of the files being worked on.
        names << wxString::Format(wxPLURAL(" and %zu more", " and %zu more", more), more);
    // TRANSLATORS: "Encoding (3 of 40 done)": the operation under way, then
    // the files finished and all files.
    if (m_next == 0)
        return wxString::Format(_("%s (%zu of %zu done)"), OperationVerb(m_operation), FinishedCount(), m_items.size());
    // TRANSLATORS: "Encoding track04.wav (3 of 40 done)": the operation under
    // way, the files being worked on, the files finished and all files.
    return wxString::Format(_("%s %s (%zu of %zu done)"), OperationVerb(m_operation), names, FinishedCount(),
                            m_items.size());
}

double BatchRun::Seconds() const
{
    const auto end = m_done ? m_endTime : Now();
    return std::chrono::duration<double>(end - m_startTime).count();
}

wxString BatchRun::SummaryText() const
{
    // "Encode: 38 done, 2 refused, 1 failed in 12.4 s". Each count has the
    // plural forms of its language.
    const size_t done = Count(State::Done);
    // TRANSLATORS: the operation ("Encode"), then the files done.
    wxString text = wxString::Format(wxPLURAL("%s: %zu done", "%s: %zu done", done), OperationName(m_operation), done);
    for (const State state : {State::Refused, State::Failed, State::Stopped, State::Skipped}) {
        const size_t count = Count(state);
        if (!count)
            continue;
        switch (state) {
        case State::Refused:
            text << wxString::Format(wxPLURAL(", %zu refused", ", %zu refused", count), count);
            break;
        case State::Failed:
            text << wxString::Format(wxPLURAL(", %zu failed", ", %zu failed", count), count);
            break;
        case State::Stopped:
            text << wxString::Format(wxPLURAL(", %zu stopped", ", %zu stopped", count), count);
            break;
        default:
            text << wxString::Format(wxPLURAL(", %zu skipped", ", %zu skipped", count), count);
            break;
        }
    }
    // TRANSLATORS: the seconds the operation took, ending the summary.
    text << wxString::Format(_(" in %.1f s"), Seconds());
    return text;
}
