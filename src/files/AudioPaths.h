#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// True for file names ending in .opus or in an extension of the inputs the
// encoder takes (InputFormat.h), in any case: the files a folder
// contributes to the list.
bool IsAudioFileName(const wxString& name);

struct ExpandedPaths
{
    wxArrayString files;        // full paths, to be listed in this order
    wxArrayString missing;      // names that do not exist, as they were given
    wxArrayString withoutAudio; // folders that hold no audio file, as they were given
    wxArrayString unreadable;   // folders inside that could not be read: what they hold is not listed
};

// The files that names given on the command line or dropped on the list
// stand for, in the order given: a file is itself, a folder the audio files
// anywhere inside it, sorted by path. Relative names are taken from the
// current folder. Folders reached through a symbolic link inside a folder
// are not entered, so a link cannot make the walk endless.
ExpandedPaths ExpandPaths(const wxArrayString& names);

// Where Add File(s) starts when no folder is remembered: the user's Music
// folder (XDG user directories), else the home folder.
wxString UserMusicFolder();
