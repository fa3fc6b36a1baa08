#pragma once

#include <string>
#include <wx/string.h>

// A file name is a string of bytes to the system and text to the toolkit.
// These two convert between them by the toolkit's rule, wxConvFileName: the
// GTK port sets it from G_FILENAME_ENCODING, else from the locale's
// character set, else UTF-8, the way GLib reads names, and it is what the
// file dialog, dropped files and wxFileName use. Made lossless for every
// name: a byte that the rule cannot decode becomes the private-use
// character U+100000 + byte (the toolkit's own UTF-8 rule does the same)
// and turns back into that byte, so any name read from the system reaches
// it again unchanged, whatever the locale.
wxString FileNameFromBytes(const std::string& bytes);

// Sets the rule without the GTK port, as the port sets it when it starts:
// for the program without a window, so that it reads and writes every name
// as the window does.
void UseToolkitFileNameRule();

// The bytes a name stands for. Text that the rule cannot encode (typed, or
// read from a UTF-8 source, under a narrower character set) is written in
// UTF-8, GLib's default for names.
std::string FileNameBytes(const wxString& name);

// The name as a row of the window shows it: as the rule decodes it, with
// every byte that is no printable text (undecodable bytes, control
// characters, lone surrogates) written as \xHH, so that no name is shown
// blank or cut and two different names never look alike by a hidden byte.
wxString DisplayFileName(const wxString& name);
