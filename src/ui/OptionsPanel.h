#pragma once

#include "command/CommandArgs.h"
#include "command/OptionTable.h"

#include <functional>
#include <vector>
#include <wx/panel.h>

class IniHandler;
class wxButton;
class wxCheckBox;
class wxSizer;
enum class Control;

// The encoder and decoder options and the Encode and Decode buttons under
// them. The engine's table (command/OptionTable.h) says what each of the
// twelve options does and this panel's table how it looks, a checkbox with
// an optional field or choice beside it: they build the boxes and turn every
// change of an option's controls into its argument entry.
class OptionsPanel : public wxPanel
{
public:
    // Every change is stored in args; changed then gets the mode whose
    // argument text it changed. warn tells the person what was refused.
    OptionsPanel(wxWindow* parent, CommandArgs& args, std::function<void(CommandMode)> changed,
                 std::function<void(const wxString&)> warn);

    wxButton* EncodeButton() const { return m_encodeButton; }
    wxButton* DecodeButton() const { return m_decodeButton; }

    // Every option as the settings hold it, or at its default.
    void Restore(const IniHandler& settings);
    // Every option back at its default.
    void Reset();
    // Stores the options that differ from what the settings hold; an option
    // that cannot be stored is logged and left at its default there.
    void Remember(IniHandler& settings) const;
    // Marks each ticked field of the mode whose text its tool does not take
    // (as an error, its range in its tooltip) and unmarks the others. What
    // the status says of the first wrong one ("Bitrate: 6 to 2048, not
    // 'abc'"), or nothing when all are right.
    wxString CheckValues(CommandMode mode);

private:
    struct Option
    {
        size_t row; // in the table
        wxCheckBox* box;
        wxWindow* companion; // nullptr for an option that is a box alone
        OptionState state;   // what the controls hold
        bool marked = false; // shown as a value its tool does not take
    };

    void AddGroup(wxSizer* panelSizer, CommandMode mode, const wxString& title, int columnGap);
    wxButton* AddRunButton(wxSizer* runSizer, Control role, const wxString& label);
    // Sets the controls to the state, with no event.
    void SetState(Option& option, const OptionState& state);
    // After a change of the controls.
    void Update(Option& option);
    // True when the text a paste into the option's field would bring, from
    // the clipboard or the primary selection, holds a NUL: the paste is
    // refused then, and the person told.
    bool RefusePaste(const Option& option, bool primary);

    CommandArgs& m_args;
    std::function<void(CommandMode)> m_changed;
    std::function<void(const wxString&)> m_warn;
    std::vector<Option> m_options;
    wxButton* m_encodeButton = nullptr;
    wxButton* m_decodeButton = nullptr;
};
