#include "support/Pipe.h"
#include "support/ProgramProcess.h"
#include "support/TestFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
enum class StandardError
{
    File,
    Closed,
    FullPipe
};
} // namespace

// Standard error that takes nothing, closed as the program starts or a
// full pipe, must not hold the program: neither a warning as it closes (the
// settings file is a folder, which cannot be read) nor a toolkit message as
// it starts. Closed, the display connection would take its descriptor and
// the warning would go into it.
TEST(StandardErrorTest, TheProgramEndsWhateverStandardErrorIs)
{
    const struct
    {
        const char* name;
        StandardError standardError;
        std::vector<std::string> env;
    } cases[] = {
        // The warning the other cases provoke, where it can be read.
        {"a file", StandardError::File, {}},
        {"closed", StandardError::Closed, {}},
        {"a full pipe", StandardError::FullPipe, {}},
        {"a full pipe, a toolkit message at start", StandardError::FullPipe, {"GTK_MODULES=no-such-module"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        ASSERT_EQ(mkdir((folder / "zendrel.ini").c_str(), 0755), 0);
        // Nobody reads it while the program runs.
        Pipe pipe;
        pipe.Fill();
        ProgramProcess::Start start;
        start.argv = {ZENDREL_PROGRAM};
        start.folder = folder.Path();
        start.env = c.env;
        start.env.insert(start.env.end(), {"HOME=" + folder.Path(), "NO_AT_BRIDGE=1"});
        if (c.standardError == StandardError::Closed)
            start.standardError = ProgramProcess::kClosed;
        else if (c.standardError == StandardError::FullPipe)
            start.standardError = pipe.writeEnd;
        ProgramProcess program(start);
        ASSERT_TRUE(program.WaitUntilCatching(SIGTERM)) << "the window did not come up";
        const std::optional<int> status = program.EndBy(SIGTERM);
        EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status);
        if (c.standardError == StandardError::File) {
            EXPECT_NE(program.Output().find("could not be read"), std::string::npos) << program.Output();
        }
    }
}
