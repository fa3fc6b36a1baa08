/*
 * Has sox synthesize a 0.3-second 440 Hz tone through the shell; an .opus path gets it by way of a
 * WAV file that opusenc encodes and that is deleted afterwards.
 */
#include "support/AudioFixtures.h"

#include "support/Shell.h"

#include <cstdio>
#include <gtest/gtest.h>

void MakeAudio(const std::string& path)
{
    // The length check keeps size() - 5 from wrapping round on short paths.
    const bool opus = path.size() > 5 && path.compare(path.size() - 5, 5, ".opus") == 0;
    const std::string source = opus ? path + ".source.wav" : path;
    const bool aiff = path.size() > 5 && path.compare(path.size() - 5, 5, ".aiff") == 0;
    const std::string synth = std::string("sox -q -n -r 48000 -c 2 -b 16 -t ") + (aiff ? "aiff " : "wav ") +
                              ShellQuote(source) + " synth 0.3 sine 440 vol 0.5";
    ASSERT_EQ(Shell(synth), 0) << synth;
    if (opus) {
        const std::string encode = "opusenc --quiet " + ShellQuote(source) + " " + ShellQuote(path);
        ASSERT_EQ(Shell(encode), 0) << encode;
        std::remove(source.c_str());
    }
}
