#include "run/OutputClaim.h"
#include "support/Processes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The folders of an output are made below the chosen folder one by one; a
// part of the way that cannot be made or entered names itself and why, and
// tells whether only a descriptor was missing, so that its file may wait
// for one.
TEST(OutputClaim, MakeFoldersTellsWhichFolderFailedAndWhy)
{
    const struct
    {
        const char* name;
        int unused;           // descriptors left while the folders are made; -1: no limit
        const char* inTheWay; // a file made below the folder before, or none
        OutputClaim::Result result;
        const char* row; // the warning, with @ for the chosen folder
        bool outOfDescriptors;
    } cases[] = {
        {"made", -1, "", OutputClaim::Result::Claimed, "", false},
        {"a file in the way", -1, "x", OutputClaim::Result::Exists, "@/x is not a folder", false},
        {"no descriptor for the folder", 0, "", OutputClaim::Result::Failed, "Can't create @ (Too many open files)",
         true},
        {"no descriptor for a subfolder", 1, "", OutputClaim::Result::Failed, "Can't create @/x (Too many open files)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string top = dir / "out";
        mkdir(top.c_str(), 0755);
        if (*c.inTheWay)
            WriteFile(top + "/" + c.inTheWay, "");
        wxString problem;
        bool outOfDescriptors = false;
        std::optional<OpenFileLimit> limit;
        if (c.unused >= 0) {
            limit.emplace(LimitLeavingUnused(c.unused));
            ASSERT_TRUE(limit->Set());
        }
        OutputClaim claim;
        const OutputClaim::Result result =
            claim.MakeFolders(U(top), U(top + "/x/y/a.opus"), &problem, &outOfDescriptors);
        limit.reset();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(outOfDescriptors, c.outOfDescriptors);
        std::string row = *c.row ? std::string("     Warning : ") + c.row : "";
        if (const size_t at = row.find('@'); at != std::string::npos)
            row.replace(at, 1, top);
        EXPECT_EQ(problem, U(row));
        struct stat made;
        EXPECT_EQ(stat((top + "/x/y").c_str(), &made) == 0 && S_ISDIR(made.st_mode),
                  c.result == OutputClaim::Result::Claimed);
    }
}
