/*
 * Checks that QuoteArg and SplitCommandLine are inverses: arguments quoted and joined by spaces
 * must split back unchanged, first for random strings, then for chosen names.
 */
#include "command/QuoteArg.h"

#include <gtest/gtest.h>
#include <random>

TEST(QuoteArg, QuotedArgumentsSplitBackExactly)
{
    // Characters a file name may hold, the ones the splitting rules treat
    // specially among them.
    const std::u32string pool = U" \t\"\\'$`()&;|<>*?!#~=,.-_aZ09\u00e9\u00fc\u65e5\u672c\U0001F3B5\r\n";
    // The fixed seed makes each run try the same strings, so a failure can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 5000; ++round) {
        wxArrayString args;
        wxString command;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) {
            wxString arg;
            // Lengths run from 0 to 11, so empty arguments occur too and must not vanish from the
            // split.
            const int length = static_cast<int>(random() % 12);
            for (int k = 0; k < length; ++k)
                arg << wxUniChar(static_cast<unsigned>(pool[random() % pool.size()]));
            args.Add(arg);
            command << (i ? " " : "") << QuoteArg(arg);
        }
        ASSERT_EQ(SplitCommandLine(command), args) << command;
    }
}

TEST(QuoteArg, KnownAwkwardNames)
{
    const char* names[] = {"Don't Stop.wav", "say \"hi\".wav", "C:\\Music\\x.wav",
                           "ends in\\",      "$HOME `x`.wav",  "(a) & b.wav"};
    for (const char* name : names) {
        const wxString quoted = QuoteArg(name);
        const wxArrayString split = SplitCommandLine("\"/bin/tool\" " + quoted + " " + quoted);
        ASSERT_EQ(split.size(), 3u) << name;
        EXPECT_EQ(split[1], name);
        EXPECT_EQ(split[2], name);
    }
    // Backslash and quote each gain a backslash inside the outer quotes: a\b"c becomes "a\\b\"c".
    EXPECT_EQ(QuoteArg("a\\b\"c"), "\"a\\\\b\\\"c\"");
}
