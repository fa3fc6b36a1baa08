#include "base/KeyOrder.h"

#include <gtest/gtest.h>
#include <string>
#include <wx/string.h>

namespace
{
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The UTF-16 code units of the text, by the definition of UTF-16.
std::u16string Utf16(const wxString& text)
{
    std::u16string units;
    for (const wxUniChar c : text) {
        const unsigned long cp = c.GetValue();
        if (cp < 0x10000) {
            units += static_cast<char16_t>(cp);
        } else {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return units;
}
} // namespace

// Protects against keys kept as UTF-8 sorting differently from the toolkit
// strings' code unit order in which the file has always been written.
TEST(KeyOrder, KeysSortAsTheirUtf16CodeUnits)
{
    const char* const keys[] = {
        "",
        "A",
        "AB",
        "B",
        "Z",
        "a",
        "\x7f",
        "\xc2\x80",
        "\xe0\xa0\x80",
        "\xed\x9f\xbf",
        "\xee\x80\x80",
        "\xef\xbf\xbd",
        "\xef\xbf\xbf",
        "\xf0\x90\x80\x80",
        "\xf0\x9f\x8e\xb5",
        "\xf4\x8f\xbf\xbf",
        "x\xf0\x9f\x8e\xb5",
        "x\xef\xbf\xbd",
    };
    for (const char* a : keys) {
        for (const char* b : keys) {
            const std::u16string ua = Utf16(wxString::FromUTF8(a)), ub = Utf16(wxString::FromUTF8(b));
            ASSERT_EQ(ua.empty(), *a == '\0') << "the toolkit reads " << a;
            const int expected = ua < ub ? -1 : ub < ua ? 1 : 0;
            EXPECT_EQ(Sign(CompareKeys(a, b)), expected) << a << " " << b;
        }
    }
    // Lone surrogates, which the toolkit order leaves out, sort as the code
    // units they are.
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } lone[] = {
        {"\xed\xa0\x80", "\xf0\x90\x80\x80", -1},    // D800 before D800 DC00
        {"\xed\xbf\xbf", "\xf0\x9f\x8e\xb5", 1},     // DFFF after D83C DFB5
        {"x\xed\xa0\x80y", "x\xf0\x9f\x8e\xb5", -1}, // D800 before D83C
        {"\xed\xb0\x80", "\xee\x80\x80", -1},        // DC00 before E000
    };
    for (const auto& c : lone) {
        EXPECT_EQ(Sign(CompareKeys(c.a, c.b)), c.order) << c.a;
        EXPECT_EQ(Sign(CompareKeys(c.b, c.a)), -c.order) << c.a;
    }
}
