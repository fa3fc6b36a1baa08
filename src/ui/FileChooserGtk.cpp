/*
 * Reaches through a toolkit dialog to the GTK chooser behind it, to filter and read file names as
 * raw bytes. MatchPatternsOnNameBytes gives each GTK filter a custom rule that carries its own
 * pattern list, and GTK calls NameBytesFit with that list for the files it filters. ChosenNames
 * reads the choice back after the dialog closes.
 */
#include "ui/FileChooserGtk.h"

#include "base/FileNameBytes.h"

#include <cstring>
#include <fnmatch.h>
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/filedlg.h>

namespace
{
using Patterns = std::vector<std::string>;

GtkFileChooser* ChooserOf(wxDialog& dialog)
{
    return GTK_FILE_CHOOSER(dialog.GetHandle());
}

gboolean NameBytesFit(const GtkFileFilterInfo* info, gpointer data)
{
    if (!info->filename)
        return FALSE;
    // Patterns are for the last path component: "/music/a.wav" is tested as "a.wav".
    const char* slash = std::strrchr(info->filename, '/');
    const char* name = slash ? slash + 1 : info->filename;
    for (const std::string& pattern : *static_cast<const Patterns*>(data))
        if (fnmatch(pattern.c_str(), name, 0) == 0)
            return TRUE;
    return FALSE;
}

void DeletePatterns(gpointer data)
{
    delete static_cast<Patterns*>(data);
}
} // namespace

void MatchPatternsOnNameBytes(wxDialog& dialog, const wxString& wildcard)
{
    wxArrayString descriptions, filters;
    if (wxParseCommonDialogsFilter(wildcard, descriptions, filters) <= 0)
        return;
    GSList* gtkFilters = gtk_file_chooser_list_filters(ChooserOf(dialog));
    size_t index = 0;
    // Filters and wildcard entries are paired by position, stopping at the shorter list.
    for (GSList* item = gtkFilters; item && index < filters.size(); item = item->next, ++index) {
        auto* patterns = new Patterns;
        for (const wxString& pattern : wxSplit(filters[index], ';', '\0'))
            if (!pattern.empty())
                patterns->push_back(FileNameBytes(pattern));
        // The filter owns patterns from here on and frees them through DeletePatterns.
        gtk_file_filter_add_custom(GTK_FILE_FILTER(item->data), GTK_FILE_FILTER_FILENAME, NameBytesFit, patterns,
                                   DeletePatterns);
    }
    g_slist_free(gtkFilters);
}

wxArrayString ChosenNames(wxDialog& dialog)
{
    wxArrayString names;
    GSList* chosen = gtk_file_chooser_get_filenames(ChooserOf(dialog));
    for (GSList* item = chosen; item; item = item->next)
        names.Add(FileNameFromBytes(static_cast<const char*>(item->data)));
    // Both the list and its strings belong to the caller.
    g_slist_free_full(chosen, g_free);
    return names;
}
