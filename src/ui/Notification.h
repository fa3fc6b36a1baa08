#pragma once

#include <functional>
#include <wx/string.h>

class wxWindow;

// A desktop notification (on Linux through the desktop's notification
// service). Every notification goes through Notify, so tests can see them.
void Notify(wxWindow* parent, const wxString& title, const wxString& text);

using NotificationHandler = std::function<void(const wxString& title, const wxString& text)>;
// Replaces the desktop notification; an empty handler brings it back.
void SetNotificationHandler(NotificationHandler handler);
