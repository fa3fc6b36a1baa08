/*
 * Runs the GoogleTest tests while a wxInitializer keeps wxWidgets initialized; exits with 2 if
 * initialization fails.
 */
#include "support/FailOnAssert.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    KeepTestsInEnglish();
    testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    FailTestsOnAsserts();
    return RUN_ALL_TESTS();
}
