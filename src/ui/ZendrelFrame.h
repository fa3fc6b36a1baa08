#pragma once

#include "command/CommandArgs.h"
#include "run/FilePlan.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/frame.h>

class BatchRun;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxPanel;
class wxStaticBoxSizer;
class wxStatusBar;
class wxTextCtrl;

// The program's one window: the file list, the option boxes, the command
// argument field, the menu bar and the status bar.
class ZendrelFrame : public wxFrame
{
public:
    ZendrelFrame(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~ZendrelFrame() override;

    // True while an operation runs; list and run buttons are disabled
    // meanwhile.
    bool IsRunning() const { return m_running; }
    // Ends the running tools and skips the files not started yet (Escape).
    void StopRun();
    // Adds files and folders as given on the command line or dropped on the
    // list: in the order given, a folder as the audio files inside it, after
    // the rows already listed; names that do not exist are reported in one
    // message. The file rows are shown again. Ignored while a run goes.
    void AddPaths(const wxArrayString& paths);

    static const long ID_LISTBOX1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON8;
    static const long ID_BUTTON2;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;
    static const long ID_BUTTON5;
    static const long ID_PANEL3;
    static const long ID_CHECKBOX1;
    static const long ID_TEXTCTRL1;
    static const long ID_CHECKBOX2;
    static const long ID_CHOICE1;
    static const long ID_CHECKBOX3;
    static const long ID_CHOICE2;
    static const long ID_CHECKBOX4;
    static const long ID_CHOICE3;
    static const long ID_CHECKBOX5;
    static const long ID_CHOICE4;
    static const long ID_CHECKBOX6;
    static const long ID_TEXTCTRL3;
    static const long ID_CHECKBOX7;
    static const long ID_TEXTCTRL4;
    static const long ID_CHECKBOX8;
    static const long ID_TEXTCTRL5;
    static const long ID_CHECKBOX9;
    static const long ID_TEXTCTRL6;
    static const long ID_CHECKBOX10;
    static const long ID_TEXTCTRL7;
    static const long ID_CHECKBOX11;
    static const long ID_CHECKBOX12;
    static const long ID_BUTTON6;
    static const long ID_BUTTON7;
    static const long ID_PANEL4;
    static const long ID_PANEL1;
    static const long ID_TEXTCTRL2;
    static const long ID_PANEL2;
    static const long ID_MENU_QUIT;
    static const long ID_MENU_ABOUT;
    static const long ID_STATUSBAR1;

private:
    // How an option's control state becomes its argument entry.
    enum class OptionKind
    {
        Text,        // name and the field's text, when the text is not empty
        QuotedText,  // the same, with the text quoted as one argument
        RawText,     // the empty name and the field's text, even when empty
        ChoiceValue, // name and the selected item
        ChoiceName,  // name + the selected item, with no value
        Flag         // name alone
    };

    struct Option
    {
        wxCheckBox* box;
        wxWindow* companion;
        CommandMode mode;
        wxString name;
        OptionKind kind;
    };

    void BuildFilesPanel();
    void BuildOptionsPanel();
    void BuildArgsPanel();
    void BuildMenuAndStatusBar();
    wxCheckBox* AddCheckBox(wxSizer* grid, wxWindowID id, const wxString& label, const wxString& tooltip,
                            int flags, int border);
    void BindEvents();

    void OnAddFilesClick(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnInfoClick(wxCommandEvent& event);
    void OnClearClick(wxCommandEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRemoveAllClick(wxCommandEvent& event);
    void OnEncodeClick(wxCommandEvent& event);
    void OnDecodeClick(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShortcutKey(wxKeyEvent& event);

    void UpdateOption(const Option& option);
    void RefillList();
    void RunOperation(Operation operation);
    void SetRunning(bool running);

    wxCheckBox* CheckBox4;
    wxTextCtrl* TextCtrl5;
    wxButton* Button3;
    wxChoice* Choice1;
    wxCheckBox* CheckBox3;
    wxButton* Button2;
    wxPanel* Panel4;
    wxCheckBox* CheckBox12;
    wxCheckBox* CheckBox11;
    wxCheckBox* CheckBox10;
    wxCheckBox* CheckBox9;
    wxCheckBox* CheckBox7;
    wxButton* Button5;
    wxPanel* Panel1;
    wxCheckBox* CheckBox8;
    wxTextCtrl* TextCtrl1;
    wxButton* Button6;
    wxListBox* ListBox1;
    wxTextCtrl* TextCtrl3;
    wxTextCtrl* TextCtrl7;
    wxButton* Button8;
    wxTextCtrl* TextCtrl6;
    wxPanel* Panel3;
    wxCheckBox* CheckBox1;
    wxChoice* Choice2;
    wxButton* Button1;
    wxTextCtrl* TextCtrl2;
    wxChoice* Choice3;
    wxStatusBar* StatusBar1;
    wxCheckBox* CheckBox5;
    wxPanel* Panel2;
    wxCheckBox* CheckBox2;
    wxButton* Button4;
    wxTextCtrl* TextCtrl4;
    wxButton* Button7;
    wxChoice* Choice4;
    wxCheckBox* CheckBox6;

    std::vector<Option> m_options;
    bool m_running = false;
    bool m_closeRequested = false;
    std::unique_ptr<BatchRun> m_batch;
};
