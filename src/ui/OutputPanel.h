#pragma once

#include "command/OutputRules.h"

#include <functional>
#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxButton;
class wxStaticText;

// The Output box: beside each file or in one folder (chosen with its
// button and shown beside it, shortened in the middle when long), whether
// the inputs' subfolders are kept there, and what an output that exists
// already brings about.
class OutputPanel : public wxPanel
{
public:
    // warn tells the person what they should know about their choice.
    OutputPanel(wxWindow* parent, std::function<void(const wxString&)> warn);

    // The rules the controls show.
    OutputRules Rules() const;
    // Shows the rules; a folder rule without a folder is beside each file.
    void SetRules(const OutputRules& rules);

private:
    void OnWhereChosen();
    // Asks for the folder; false when the user cancelled.
    bool ChooseFolder();
    void ShowFolder();
    void EnableFolderControls();

    std::function<void(const wxString&)> m_warn;
    wxChoice* m_where = nullptr;
    wxButton* m_folderButton = nullptr;
    wxStaticText* m_folderText = nullptr;
    wxCheckBox* m_keepSubfolders = nullptr;
    wxChoice* m_ifExists = nullptr;
    wxString m_folder;
};
