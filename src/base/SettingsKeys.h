#pragma once

#include <wx/string.h>

// The settings file and its keys.
inline const wxString kIniFile = wxS("./zendrel.ini");
inline const wxString kMusicDirKey = wxS("MusicDir");
inline const wxString kExeDirKey = wxS("ExeDir");
inline const wxString kOpusEncKey = wxS("OpusEnc");
inline const wxString kOpusDecKey = wxS("OpusDec");
inline const wxString kOpusInfoKey = wxS("OpusInfo");
inline const wxString kSoxiInfoKey = wxS("SoxiInfo");
// ffmpeg, which decodes the inputs the encoder cannot read; its ffprobe,
// beside it, tells about them.
inline const wxString kFFmpegKey = wxS("FFmpeg");
inline const wxString kJobsKey = wxS("Jobs");
// Where outputs go: empty for beside each input.
inline const wxString kOutputFolderKey = wxS("OutputFolder");
// "1" to rebuild the inputs' subfolders under the output folder.
inline const wxString kKeepSubfoldersKey = wxS("KeepSubfolders");
// "skip" or "number": what an output that exists already brings about.
inline const wxString kIfOutputExistsKey = wxS("IfOutputExists");
