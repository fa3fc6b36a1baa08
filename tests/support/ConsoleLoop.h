#pragma once

#include <functional>

// Runs the console event loop (the active one, or one of its own) until
// pred holds; false when timeoutMs passed first. What the engine does
// later on its own, such as ending what a tool left behind, happens
// meanwhile.
bool ConsoleWaitUntil(const std::function<bool()>& pred, int timeoutMs = 10000);
