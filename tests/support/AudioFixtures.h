#pragma once

#include <string>

// Makes a short real audio file with sox (WAV or AIFF by the name's
// extension) or, for an .opus name, with opusenc. Fails the test when the
// tool fails.
void MakeAudio(const std::string& path);
