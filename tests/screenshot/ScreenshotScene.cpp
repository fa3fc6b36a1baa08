// Opens the main window with a few files listed and an Encode of them in
// progress, for the README's screenshot: the encoder named by the third
// argument takes its time over the last file. Writes "ready" to the file
// named by the second argument once the window shows the first files' rows
// and the progress, then waits to be closed. It speaks the language of its
// environment, as the program does.
#include "app/AppIcon.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/UserActions.h"
#include "ui/FileDialog.h"
#include "ui/ZendrelFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/timer.h>

namespace
{
class SceneApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc < 4)
            return false;
        const std::string folder = argv[1].ToStdString();
        m_readyFile = argv[2].ToStdString();
        wxInitAllImageHandlers();
        SetUpLanguage({ZENDREL_CATALOGUES});
        if (chdir(folder.c_str()) != 0)
            return false;

        ZendrelFrame* frame = NewMainFrame();
        frame->SetIcons(AppIcons());
        frame->Show();
        iniHandler->SetValue("OpusEnc", argv[3]);
        iniHandler->SetValue("Jobs", "1");

        wxArrayString files;
        for (const char* name : {"Interlude.wav", "Night Train.opus", "Harbour Song.aiff", "Morning Light.wav"})
            files.Add(wxString::FromUTF8(folder + "/" + name));
        SetFileDialogHandler(
            [files, folder](const FileDialogRequest&) { return Confirmed(wxString::FromUTF8(folder), files); });
        ClickButton(FindControl(frame, Control::AddFiles));
        for (Control box : {Control::BitrateBox, Control::EncodingBox})
            SetCheckBox(dynamic_cast<wxCheckBox*>(FindControl(frame, box)), true);
        ClickButton(FindControl(frame, Control::SelectAll));
        ClickButton(FindControl(frame, Control::Encode));

        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (FILE* ready = std::fopen(m_readyFile.c_str(), "w")) {
                std::fputs("ready\n", ready);
                std::fclose(ready);
            }
        });
        m_timer.StartOnce(2500);
        return true;
    }

private:
    std::string m_readyFile;
    wxTimer m_timer;
};
} // namespace

wxIMPLEMENT_APP(SceneApp);
