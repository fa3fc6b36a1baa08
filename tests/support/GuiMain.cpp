/*
 * Runs the tests between the start and the shutdown of a wxWidgets application, without entering
 * its main loop.
 */
#include "support/FailOnAssert.h"
#include "support/TestLanguage.h"
#include "ui/LoopWatchesGtk.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        WatchDescriptorsThroughGlib();
        return true;
    }
};
} // namespace

int main(int argc, char** argv)
{
    KeepTestsInEnglish();
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new TestApp);
    // CallOnInit needs the toolkit that wxEntryStart sets up, so it comes second. Status 2 tells a
    // failed start from failed tests, for which RUN_ALL_TESTS gives 1.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit could not start (no display?)\n");
        return 2;
    }
    FailTestsOnAsserts();
    // Errors go to the test output, not into message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
