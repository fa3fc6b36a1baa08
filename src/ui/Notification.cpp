/*
 * Passes each notification to the handler SetNotificationHandler stored, or to the desktop when
 * there is none.
 */
#include "ui/Notification.h"

#include <wx/notifmsg.h>

namespace
{
NotificationHandler& Handler()
{
    // Made on first use, and empty until set.
    static NotificationHandler handler;
    return handler;
}
} // namespace

void Notify(wxWindow* parent, const wxString& title, const wxString& text)
{
    if (Handler()) {
        Handler()(title, text);
        return;
    }
    wxNotificationMessage notification(title, text, parent);
    notification.Show();
}

void SetNotificationHandler(NotificationHandler handler)
{
    Handler() = std::move(handler);
}
