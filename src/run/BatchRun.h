#pragma once

#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "command/FilePlan.h"
#include "command/OutputRules.h"
#include "command/ToolCommand.h"
#include "files/FileList.h"
#include "run/OutputClaim.h"
#include "run/StandbyLauncher.h"
#include "run/ToolProcess.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

// One Encode, Decode or Info over a selection of listed files. Up to `jobs`
// tools run at the same time; each file's rows are handed over in the order
// of the selection, as soon as its tool and every file before it are done,
// so the rows are the same for any number of jobs.
class BatchRun : public wxEvtHandler
{
public:
    struct File
    {
        wxString path;
        FileType type;
    };

    struct Hooks
    {
        // True when the tool stored under the key is known, after asking the
        // user if need be.
        std::function<bool(const wxString& key)> locateTool;
        // The rows of the file at that position of the run. They are not
        // used after the call: the hook may take them (swap).
        std::function<void(size_t file, wxArrayString& rows)> appendRows;
        // Progress was made.
        std::function<void()> changed;
        // The run is done: called once, from the event loop or from Start.
        std::function<void()> finished;
        // True when the tool stored under the key is known without asking
        // the user: its file may then begin from a finished tool's handler.
        std::function<bool(const wxString& key)> toolKnown;
    };

    // The commands are built as build builds them, with a copy of the
    // options it has now; the settings it reads must outlive the run.
    BatchRun(Operation operation, const BuildCommand& build, std::vector<File> files, int jobs, Hooks hooks);
    ~BatchRun() override;

    // Where the outputs go; beside each input unless told. Before Start.
    void SetOutputRules(const OutputRules& rules);

    void Start();
    // No more files start; the tools already running finish.
    void SkipRest();
    // The running tools are ended and their partial outputs removed; the
    // files not started yet are skipped.
    void Stop();

    bool IsDone() const { return m_done; }
    // True when every file was done or refused.
    bool AllDoneOrRefused() const { return Count(State::Done) + Count(State::Refused) == m_items.size(); }
    bool IsStopping() const { return m_stopped; }
    // "Encoding track04.wav (3 of 40 done)": a file being worked on, files
    // finished and files in all.
    wxString ProgressText() const;
    size_t FinishedCount() const;
    // The files finished, and how far each running tool has come with its
    // own file as it tells (a part of one): from 0 to FileCount().
    double Progress() const;
    size_t FileCount() const { return m_items.size(); }
    // The command of the file at that position of the run, as it runs or
    // ran; empty for a file refused before it had one.
    const ToolCommand& CommandOf(size_t file) const { return m_items.at(file).command; }
    // "Encode: 38 done, 2 refused, 1 failed in 12.4 s"; a count of none is
    // left out, except done.
    wxString SummaryText() const;
    // How long the run took, or has taken so far.
    double Seconds() const;

    // The clock runs are timed by: the system's steady clock, unless a test
    // sets one of its own (an empty function gives the system's back).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static void SetClock(Clock clock);

private:
    enum class State
    {
        Waiting,
        Running,
        Done,
        Refused,
        Failed,
        Stopped,
        Skipped,
        Count
    };

    struct Item
    {
        File file;
        FilePlan plan;
        ToolCommand command;
        State state = State::Waiting;
        wxArrayString rows;
        std::unique_ptr<ToolProcess> process;
        OutputClaim claim;
        std::vector<std::string> outputKeys;            // its outputs in m_reservedOutputs
        std::unique_ptr<ToolStart> start;               // made ready, until the tool starts
        int exitWatch = -1;                             // StandbyLauncher::WatchExit
        size_t headShown = 0;                           // its first rows, handed over as its tool started
        double seconds = 0;                             // how long the input plays, when its tool's progress needs it
        double progress = 0;                            // how far its tool has come, from 0 to 1
        std::chrono::steady_clock::time_point launched; // when its tool was started
    };

    void Pump();
    void BeginWhatMay();
    bool MoreToBegin() const;
    // Begins files while fewer than the jobs run.
    void BeginFiles();
    // A file set aside while an earlier file with its output ran, once that
    // one has ended; kNoTwin when there is none.
    size_t TwinToBegin();
    // True when the next file to begin needs no dialog.
    bool NextBeginsWithoutDialog();
    // True when the decoder stored under the key is known, after asking the
    // user once in the run.
    bool LocateDecoder(const wxString& key);
    void Begin(size_t index);
    // Plans the file, claims its output and makes its tool's start ready;
    // false when the file was refused or skipped instead, or waits for
    // descriptors (m_awaitingRoom). For a standby, a refused file is left
    // waiting for its turn.
    bool Prepare(size_t index, bool standby = false);
    // The output a file is given while it is prepared: the key of its name,
    // and, once numbered, its unnumbered name and its number.
    struct OutputName
    {
        std::string key;
        wxString unnumbered;
        int number = 0;
        // The outputs the file takes in the run (m_reservedOutputs), given
        // back when it does not start now after all.
        std::vector<std::string> reserved;
    };
    // The steps of Prepare, each false when the file does not start now.
    // Places the planned output by the rules and numbers it, or refuses it
    // in the plan; false only when an earlier file with that output runs,
    // for which this one is set aside.
    bool PlaceAndNumber(size_t index, bool standby, OutputName& name);
    // A standby's tools are known without asking, and its output's folder
    // is there.
    bool StandbyMayBegin(const Item& item) const;
    // Finds the file's tools, asking the user if need be.
    bool LocateTools(Item& item);
    // Makes the output's folders and the output itself, and reserves its
    // name in the run.
    bool ReserveOutput(size_t index, bool standby, OutputName& name);
    bool MakeOutputFolders(Item& item, bool standby, OutputName& name);
    // Claims the output, or the next free number of it where the rules
    // number outputs.
    OutputClaim::Result ClaimFreeName(size_t index, OutputName& name, wxString& error);
    // Builds the file's command and makes its tool's start ready.
    bool BuildStart(Item& item, bool standby, OutputName& name);
    void Reserve(size_t index, const std::string& key, OutputName& name);
    void GiveBack(OutputName& name);
    // No descriptor is left for the file's output or channels: true when it
    // may wait for a running tool to end and give back its own.
    bool AwaitRoom(bool standby);
    // Starts the prepared file's tool.
    void Launch(size_t index);
    // While all jobs run, the next file that needs no dialog is prepared and
    // its tool launched as soon as one of the running tools exits.
    void PrepareStandby();
    void LaunchStandby();
    // No more files start: the standby file is skipped, unless its tool was
    // launched already; it then runs like the others.
    void DropStandby();
    // An output that is not there leaves its name to a later file of the
    // run.
    void GiveBackOutputs(Item& item);
    // The file of a stopped run that was never started gets a row saying so.
    void NotStarted(Item& item);
    // The file gets its plan's refusal as rows.
    void Refuse(Item& item, State state);
    // A row of a running tool: its progress, when it tells one.
    void SawRow(size_t index, const wxString& row);
    void OnToolFinished(size_t index);
    // The finished tool's rows, state and output.
    void SeeToFinished(Item& item);
    // The first number from number + 1 on whose output is neither on disk
    // nor taken in the run: output and its key, and number, are set to it.
    void NextFreeNumber(const wxString& unnumbered, int& number, wxString& output, std::string& key) const;
    // Numbers beyond this are not tried: the file is refused instead.
    static constexpr int kMaxOutputNumber = 9999;
    void Flush();
    void CheckDone();
    void SetState(Item& item, State state);
    size_t Count(State state) const;

    Operation m_operation;
    // The options as the run began: what is ticked or typed during the run
    // is for the next one.
    CommandArgs m_options;
    std::unique_ptr<BuildCommand> m_build;
    // Why the options make the tool write something else than the output
    // (an option taking the input as its value, --help): every file fails
    // with this row then. Empty when they may run.
    wxString m_optionRefusal;
    std::vector<Item> m_items;
    size_t m_jobs = 1;
    // For one tool more than the jobs: a file made ready while all jobs run,
    // or the next tool started while an ended one still holds its channels.
    bool m_roomForOneMore = false;
    bool m_shortTools = false; // the tool that ended last ran at most ToolProcess::kShortToolMs
    // A file waits for descriptors: nothing begins until a tool has ended
    // and the event loop has closed what it held.
    bool m_awaitingRoom = false;
    bool m_handingOver = false; // files begin inside an ended tool's handler
    Hooks m_hooks;
    OutputRules m_rules;
    wxString m_root;      // the deepest folder holding every input
    size_t m_next = 0;    // the next file to begin
    size_t m_flushed = 0; // files whose rows were handed over
    size_t m_running = 0;
    size_t m_lastBegun = 0; // the file that began last, for the progress
    std::array<size_t, static_cast<size_t>(State::Count)> m_counts{};
    // The outputs of the run (OutputClaim::KeyOf), each with the file that
    // has it.
    std::unordered_map<std::string, size_t> m_reservedOutputs;
    std::vector<std::unique_ptr<ToolProcess>> m_ended;
    std::set<wxString> m_missingDecoders; // not found in this run
    static constexpr size_t kNoStandby = static_cast<size_t>(-1);
    static constexpr size_t kNoTwin = static_cast<size_t>(-1);
    // The files set aside while an earlier file with their output runs: each
    // begins once that one has ended, while the files after it go on.
    struct Twin
    {
        size_t file;
        size_t holder;
    };
    std::vector<Twin> m_twins;
    size_t m_twinHolder = kNoTwin; // set by Prepare for the file it sets aside
    size_t m_standby = kNoStandby; // the file prepared to start next
    std::unique_ptr<StandbyLauncher> m_launcher;
    bool m_pumping = false;
    bool m_releaseAsked = false; // m_ended is cleared from the event loop
    bool m_skipRest = false;
    bool m_stopped = false;
    bool m_done = false;
    std::chrono::steady_clock::time_point m_startTime, m_endTime;
};
