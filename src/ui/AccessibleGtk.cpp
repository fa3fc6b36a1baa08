#include "ui/Accessible.h"

#include <gtk/gtk.h>
#include <wx/control.h>
#include <wx/dataview.h>

namespace
{
// The widget that takes the control's input is the one a screen reader
// meets: the tree view inside a list, the entry of a text field.
AtkObject* AccessibleOf(wxWindow* window)
{
    if (auto* view = dynamic_cast<wxDataViewCtrl*>(window))
        return gtk_widget_get_accessible(view->GtkGetTreeView());
    return gtk_widget_get_accessible(window->GetConnectWidget());
}

gboolean ClickNow(GtkWidget* widget, gboolean groupCycling, gpointer)
{
    // Two controls with one key: GTK moves the focus between them.
    if (groupCycling)
        return FALSE;
    gtk_button_clicked(GTK_BUTTON(widget));
    return TRUE;
}
} // namespace

void SetAccessibleName(wxWindow* control, const wxString& name)
{
    atk_object_set_name(AccessibleOf(control), name.utf8_str());
}

void SetLabelledBy(wxWindow* control, wxWindow* label)
{
    AtkObject* controlObject = AccessibleOf(control);
    AtkObject* labelObject = AccessibleOf(label);
    atk_object_set_name(controlObject, wxControl::RemoveMnemonics(label->GetLabel()).utf8_str());
    atk_object_add_relationship(controlObject, ATK_RELATION_LABELLED_BY, labelObject);
    atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, controlObject);
}

void SetAccessibleStatus(wxWindow* window, const wxString& text)
{
    AtkObject* object = AccessibleOf(window);
    atk_object_set_role(object, ATK_ROLE_STATUSBAR);
    atk_object_set_name(object, text.utf8_str());
}

void ClickAtOnceOnAltKey(wxWindow* button)
{
    g_signal_connect(button->GetHandle(), "mnemonic-activate", G_CALLBACK(ClickNow), nullptr);
}
