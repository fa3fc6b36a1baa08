// Opens the main window with a few files listed and the rows of an Encode,
// for the README's screenshot. Writes "ready" to the file named by its
// argument once the window shows them, then waits to be closed.
#include "app/AppIcon.h"
#include "app/Services.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "ui/FileDialog.h"
#include "ui/ZendrelFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace
{
void Click(wxWindow* frame, const char* name)
{
    wxWindow* control = wxWindow::FindWindowByName(name, frame);
    const wxEventType type = dynamic_cast<wxCheckBox*>(control) ? wxEVT_CHECKBOX : wxEVT_BUTTON;
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        box->SetValue(true);
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(1);
    control->HandleWindowEvent(event);
}

class SceneApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc < 3)
            return false;
        const std::string folder = argv[1].ToStdString();
        m_readyFile = argv[2].ToStdString();
        wxInitAllImageHandlers();
        if (chdir(folder.c_str()) != 0)
            return false;

        auto* frame = new ZendrelFrame(nullptr);
        frame->SetIcons(AppIcons());
        frame->Show();
        iniHandler->SetValue("OpusEnc", "/usr/bin/opusenc");

        wxArrayString files;
        for (const char* name : {"Interlude.wav", "Night Train.opus", "Harbour Song.aiff", "Morning Light.wav"})
            files.Add(wxString::FromUTF8(folder + "/" + name));
        SetFileDialogHandler([files, folder](const FileDialogRequest&) {
            FileDialogAnswer answer;
            answer.confirmed = true;
            answer.directory = wxString::FromUTF8(folder);
            answer.paths = files;
            return answer;
        });
        Click(frame, "ID_BUTTON1");
        Click(frame, "ID_CHECKBOX1");
        Click(frame, "ID_CHECKBOX2");
        Click(frame, "ID_BUTTON8");
        Click(frame, "ID_BUTTON6");

        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (FILE* ready = std::fopen(m_readyFile.c_str(), "w")) {
                std::fputs("ready\n", ready);
                std::fclose(ready);
            }
        });
        m_timer.StartOnce(500);
        return true;
    }

private:
    std::string m_readyFile;
    wxTimer m_timer;
};
} // namespace

wxIMPLEMENT_APP(SceneApp);
