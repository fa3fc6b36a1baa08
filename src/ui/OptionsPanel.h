#pragma once

#include "command/CommandArgs.h"

#include <functional>
#include <vector>
#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxSizer;
enum class Control;

// The encoder and decoder options and the Encode and Decode buttons under
// them. One table describes the twelve options, each a checkbox with an
// optional field or choice beside it: it builds the boxes and turns every
// change of an option's controls into its argument entry.
class OptionsPanel : public wxPanel
{
public:
    // Every change is stored in args; changed then gets the mode whose
    // argument text it changed.
    OptionsPanel(wxWindow* parent, CommandArgs& args, std::function<void(CommandMode)> changed);

    wxButton* EncodeButton() const { return m_encodeButton; }
    wxButton* DecodeButton() const { return m_decodeButton; }

private:
    struct Option
    {
        size_t row; // in the table
        wxCheckBox* box;
        wxWindow* companion; // nullptr for an option that is a box alone
    };

    void AddGroup(wxSizer* panelSizer, CommandMode mode, const wxString& title, int columnGap);
    wxButton* AddRunButton(wxSizer* runSizer, Control role, const wxString& label);
    void Update(const Option& option);

    CommandArgs& m_args;
    std::function<void(CommandMode)> m_changed;
    std::vector<Option> m_options;
    wxButton* m_encodeButton = nullptr;
    wxButton* m_decodeButton = nullptr;
};
