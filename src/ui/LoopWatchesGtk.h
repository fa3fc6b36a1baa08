#pragma once

// Has the window's loop watch the tools' descriptors through GLib itself.
void WatchDescriptorsThroughGlib();
