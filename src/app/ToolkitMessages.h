#pragma once

// The toolkit's own messages (GTK's and GLib's warnings and the like) are
// written as the program's log is: never waiting for a reader, dropped when
// standard error (or output) does not take them at once. To be called once,
// before the toolkit starts.
void WriteToolkitMessagesWithoutWaiting();
