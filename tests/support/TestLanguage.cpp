#include "support/TestLanguage.h"

#include <cstdlib>

void KeepTestsInEnglish()
{
    // A test started again by TestChild runs in the environment it was
    // given, in a locale of its own perhaps.
    if (std::getenv("ZENDREL_TEST_CHILD"))
        return;
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
}
