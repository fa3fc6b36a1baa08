#pragma once

// The tests expect the program's English texts, whatever language the
// person running them uses: the locale of the environment becomes C.UTF-8
// and LANGUAGE goes, for this process and every program it starts. Tests of
// another language set their own environment where they need it, and a test
// run again by TestChild keeps the one it is given. Called first thing by
// the test programs.
void KeepTestsInEnglish();
