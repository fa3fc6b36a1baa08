#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// How an audio input reaches the tools. The encoder reads WAV, AIFF and FLAC
// itself; every other input is decoded by ffmpeg and piped into it.

// The extensions of the inputs the encoder reads itself: "wav", "aif",
// "aiff", "flac".
const wxArrayString& EncoderExtensions();
// The extensions of the inputs that reach the encoder through ffmpeg, which
// a folder adds too: "mp3", "ogg", "m4a" and the like.
const wxArrayString& DecodedExtensions();

// "opus".
const wxArrayString& OpusExtensions();

// True when name ends in "." and one of extensions, in any case.
bool HasExtension(const wxString& name, const wxArrayString& extensions);

// True when the encoder reads the file itself: a WAV, AIFF or FLAC file
// whose header names a sample format it takes, or whose header cannot be
// read (the encoder then says why it cannot read it). False for every other
// file, which goes through ffmpeg: a 32-bit integer or a-law WAV, a 24-bit
// AIFF, an MP3.
bool EncoderReads(const wxString& path);

// True when SoX's soxi tells about the file: the types the encoder reads,
// in any sample format. Info on other files asks ffprobe.
bool SoxiReads(const wxString& path);

// How long an Ogg Opus file plays, in seconds, from its last page; 0 when
// that cannot be read.
double OpusSeconds(const wxString& path);
