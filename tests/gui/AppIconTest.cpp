#include "app/AppIcon.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <algorithm>

// The window icons embedded at build time from data/icons/: the same three
// sizes as ever, each drawn like the SVG (librsvg's rendering has transparent
// corners and no dark outline; a renderer that blends edges with black does).
TEST(AppIcon, BundleHoldsEachWindowSizeDrawnCleanly)
{
    const wxIconBundle bundle = AppIcons();
    ASSERT_EQ(bundle.GetIconCount(), 3u);
    for (const int size : {20, 24, 48}) {
        SCOPED_TRACE(size);
        const wxIcon icon = bundle.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk());
        ASSERT_EQ(icon.GetSize(), wxSize(size, size));

        const wxImage image = wxBitmap(icon).ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        for (const wxPoint corner :
             {wxPoint(0, 0), wxPoint(size - 1, 0), wxPoint(0, size - 1), wxPoint(size - 1, size - 1)})
            EXPECT_EQ(image.GetAlpha(corner.x, corner.y), 0) << "corner " << corner.x << "," << corner.y;
        // The darkest colour of the artwork is #1d4e89.
        int nearBlack = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int brightest = std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
                if (image.GetAlpha(x, y) > 32 && brightest < 100)
                    ++nearBlack;
            }
        EXPECT_EQ(nearBlack, 0);
    }
}
