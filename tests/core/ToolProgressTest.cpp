#include "run/ToolProgress.h"

#include <gtest/gtest.h>
#include <optional>

// The lines the encoder and the decoder print as they go, and lines that
// only look a little like them.
TEST(ToolProgress, TheEncodersPercentAndTheDecodersPositionAreRead)
{
    const struct
    {
        const char* row;
        double seconds;
        std::optional<double> progress;
    } cases[] = {
        {"[|]  0% 00:00:00.00    0x realtime,     0 kbit/s", 0, 0.0},
        {"[-] 15% 00:00:18.34 18.3x realtime, 106.5 kbit/s", 0, 0.15},
        {"[\\] 100% 00:02:00.00  120x realtime, 140.1 kbit/s", 0, 1.0},
        // Through a pipe the encoder knows no length: its position alone.
        {"[/] 00:01:30.50 90.1x realtime, 96.0 kbit/s", 0, std::nullopt},
        {"[/] 00:01:30.50 90.1x realtime, 96.0 kbit/s", 120, 0.75},
        {"[|] 00:00:30", 120, 0.25},
        {"[|] 01:00:00", 7200, 0.5},
        {"[|] 00:05:00", 120, 1.0},
        {"[|] 00:00:30", 0, std::nullopt},
        {"Encoding complete", 120, std::nullopt},
        {"[|] Encoding", 120, std::nullopt},
        {"[|]", 120, std::nullopt},
        {"[|] 42", 120, std::nullopt},
        {"[|] 42:", 120, std::nullopt},
        {"[|] 12:34", 120, std::nullopt},
        {"x[|] 15%", 0, std::nullopt},
        {"[|]15%", 0, std::nullopt},
        {"[|] 99999999999% ", 0, std::nullopt},
        {"   Input: 48 kHz, 2 channels", 120, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::optional<double> progress = ProgressOf(wxString::FromUTF8(c.row), c.seconds);
        ASSERT_EQ(progress.has_value(), c.progress.has_value());
        if (progress) {
            EXPECT_DOUBLE_EQ(*progress, *c.progress);
        }
    }
}
