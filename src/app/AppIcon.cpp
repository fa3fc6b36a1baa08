/*
 * Decodes the embedded PNG images into one bundle, from which the toolkit picks a fitting size.
 */
#include "app/AppIcon.h"

#include "app/IconData.h"

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace
{
void AddPng(wxIconBundle& bundle, const unsigned char* data, unsigned int size)
{
    const wxBitmap bitmap = wxBitmap::NewFromPNGData(data, size);
    // Data that does not decode is skipped, so the bundle may hold fewer icons.
    if (!bitmap.IsOk())
        return;
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    bundle.AddIcon(icon);
}
} // namespace

wxIconBundle AppIcons()
{
    wxIconBundle bundle;
    AddPng(bundle, zendrel_20_png, zendrel_20_png_len);
    AddPng(bundle, zendrel_24_png, zendrel_24_png_len);
    AddPng(bundle, zendrel_48_png, zendrel_48_png_len);
    return bundle;
}
