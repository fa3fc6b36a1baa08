#pragma once

// What the program inherits from whatever started it, made sound before
// anything else runs.

// Standard input, output and error that are closed are opened on /dev/null,
// so that no descriptor opened later (the display connection above all)
// takes their place and receives what is meant for them.
void OpenClosedStandardDescriptors();

// SIGCHLD, SIGTERM, SIGINT and SIGHUP take their default actions again, and
// SIGPIPE and SIGXFSZ are ignored; none of them stays blocked.
void ResetInheritedSignals();
