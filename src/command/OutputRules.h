#pragma once

#include <vector>
#include <wx/string.h>

class IniHandler;

// What happens when an output's name is taken already. Nothing is ever
// written over.
enum class IfExists
{
    Skip,  // the file is refused
    Number // the output becomes "name (1).opus", the first free number
};

// Where the outputs of an Encode or Decode go.
struct OutputRules
{
    wxString folder;     // every output goes here; empty: beside each input
    bool keepSubfolders; // with a folder: the inputs' subfolders are rebuilt in it
    IfExists ifExists;

    OutputRules() : keepSubfolders(false), ifExists(IfExists::Skip) {}

    // The rules the settings hold; a value that is none of the known ones
    // counts as the default. So does a folder holding a NUL, and the log
    // says so, naming the key.
    static OutputRules FromSettings(const IniHandler& settings);
    // Stores the rules that differ from what the settings read as: a rule at
    // its default has no key, and its key is removed; a rule left as read
    // keeps its key as it is, a value the window does not know included.
    // False when the folder cannot be stored (its name holds a line
    // break): its key is removed then too, so that the next start puts the
    // outputs beside each file rather than in a folder the person left.
    bool Store(IniHandler& settings) const;

    bool operator==(const OutputRules& other) const
    {
        return folder == other.folder && keepSubfolders == other.keepSubfolders && ifExists == other.ifExists;
    }
    bool operator!=(const OutputRules& other) const { return !(*this == other); }
};

// "skip" or "number", as the settings and the command line spell them.
wxString IfExistsName(IfExists ifExists);
// False for a name that is neither.
bool IfExistsFromName(const wxString& name, IfExists* ifExists);

// The deepest folder that holds every one of the paths, each taken as an
// absolute path with "." and ".." resolved by their spelling; "/" at the
// least, empty for no path.
wxString CommonFolder(const std::vector<wxString>& paths);

// The output folder as outputs are placed in it: absolute, "~" the home
// folder as in a shell, without "." and ".."; empty for none.
wxString AbsoluteOutputFolder(const wxString& folder);

// Where an output goes under the rules: besideInput is the output beside its
// input (BuildCommand::OutputPath), root the CommonFolder of the run's
// inputs. With no folder in the rules it is besideInput itself.
wxString PlaceOutput(const wxString& besideInput, const OutputRules& rules, const wxString& root);

// The output's name with " (n)" before its extension: "/a/song (2).opus".
wxString NumberedOutput(const wxString& path, int number);
