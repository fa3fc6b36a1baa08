/*
 * Feeds raw file bytes to SettingsText::Assign and checks the entries that come out, as UTF-8 and
 * in key order. One test goes through encodings and line ends with small inputs written out by
 * hand; the other builds a large shuffled file and checks order, uniqueness and lookup by key.
 */
#include "base/KeyOrder.h"
#include "settings/SettingsText.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace
{
// Joins the entries in index order, as in "A=1;B=2;", so one comparison covers keys, values and
// their order.
std::string Entries(const SettingsText& text)
{
    std::string out;
    for (size_t i = 0; i < text.Count(); ++i)
        out.append(text.Key(i)).append("=").append(text.Value(i)).append(";");
    return out;
}
} // namespace

// Protects against a file whose wide text has one bad unit losing all its
// entries, and against the decoding changing what is read.
TEST(SettingsText, DecodingKeepsTheEntries)
{
    // Inputs with NUL bytes need an explicit length, or they would end at the first NUL. In the
    // first case the lone unit D800 becomes the three bytes ED A0 80, and B on the next line is
    // still read.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string entries;
    } cases[] = {
        {"UTF-16 with a lone surrogate",
         std::string("\xFF\xFE"
                     "A\0 \0=\0 \0"
                     "1\0\x00\xD8\n\0B\0 \0=\0 \0"
                     "2\0",
                     26),
         "A=1\xed\xa0\x80;B=2;"},
        {"UTF-16 with a last odd byte",
         std::string("\xFE\xFF\0A\0 \0=\0 \0"
                     "1Z",
                     13),
         "A=1;"},
        {"UTF-32 big endian", std::string("\0\0\xFE\xFF\0\0\0K\0\0\0 \0\0\0=\0\0\0 \0\x01\xF3\xB5", 24),
         "K=\xf0\x9f\x8e\xb5;"},
        {"a UTF-8 mark before Latin-1 text",
         "\xEF\xBB\xBF"
         "A = caf\xe9\n",
         "A=caf\xc3\xa9;"},
        {"each line in its own encoding, the entries still in key order",
         "Z = \xe9\xe9\xe9\nA = \xc3\xa9\r\n; \xe9\rM = \xff", "A=\xc3\xa9;M=\xc3\xbf;Z=\xc3\xa9\xc3\xa9\xc3\xa9;"},
        {"encoded surrogates count as UTF-8", "A = \xed\xa0\x80\nB = \xc3\xa9\n", "A=\xed\xa0\x80;B=\xc3\xa9;"},
        {"an overlong form is no UTF-8", "A = \xe0\x80\x80\n", "A=\xc3\xa0\xc2\x80\xc2\x80;"},
        {"only CR, LF and CR LF end lines",
         "A = 1\x0b"
         "2\x0c"
         "3\r\rB = x\r\n\nC = \x85z",
         "A=1\x0b"
         "2\x0c"
         "3;B=x;C=\xc2\x85z;"},
    };
    for (const auto& c : cases) {
        SettingsText text;
        text.Assign(c.bytes);
        EXPECT_EQ(Entries(text), c.entries) << c.name;
    }
}

// Protects against the index losing, mixing up or repeating entries of a
// large file written in no order, with keys that come again.
TEST(SettingsText, ManyEntriesInAnyOrder)
{
    const int count = 60000;
    std::vector<int> order(count * 2);
    for (int i = 0; i < count * 2; ++i)
        order[i] = i % count;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // Holds the line on which each key came last, since a later line replaces an earlier one.
    // Values are line numbers, so a mixed-up entry shows.
    std::vector<int> last(count, -1);
    std::string bytes;
    for (size_t line = 0; line < order.size(); ++line) {
        bytes += "K" + std::to_string(order[line]) + " = " + std::to_string(line) + (line % 3 ? "\r\n" : "\n");
        last[order[line]] = static_cast<int>(line);
    }
    SettingsText text;
    text.Assign(bytes);
    ASSERT_EQ(text.Count(), static_cast<size_t>(count));
    // Strictly rising keys prove both the order and that no key is repeated.
    for (size_t i = 1; i < text.Count(); ++i)
        ASSERT_LT(CompareKeys(text.Key(i - 1), text.Key(i)), 0);
    for (int k = 0; k < count; ++k) {
        std::string_view value;
        ASSERT_TRUE(text.Find("K" + std::to_string(k), &value)) << k;
        EXPECT_EQ(value, std::to_string(last[k])) << k;
    }
    // "K" begins every stored key and K60000 is one past the last, so a lookup that accepts a
    // prefix or a neighbour fails here.
    EXPECT_FALSE(text.Find("K", nullptr));
    EXPECT_FALSE(text.Find("K" + std::to_string(count), nullptr));
}
