#pragma once

// Makes every wxWidgets assert a failure of the running test.
void FailTestsOnAsserts();
