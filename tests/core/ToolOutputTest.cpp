/*
 * Checks how raw tool output becomes list rows: bytes are split at line ends, trimmed on the
 * right, decoded and capped in number and length. AppendToolLines takes the output in one piece
 * and returns whether something was cut; its results are compared with literal values. ToolLines
 * takes the same bytes in parts through Add, then Finish and TakeRows, and is held to what
 * AppendToolLines gives, so both paths must change together.
 */
#include "run/ToolOutput.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
wxArrayString Lines(const std::string& bytes)
{
    wxArrayString rows;
    AppendToolLines(rows, bytes);
    return rows;
}

// Expected text is UTF-8 even where the input is not: the Latin-1 bytes caf\xE9 must equal a row
// written caf\xC3\xA9.
wxArrayString Rows(std::initializer_list<const char*> utf8)
{
    return U(utf8);
}
} // namespace

TEST(ToolOutput, LinesAreSplitTrimmedAndFiltered)
{
    const struct
    {
        const char* name;
        // A std::string can hold NUL bytes, but such a literal needs its length spelled out, as
        // construction from a plain literal stops at the first NUL: without the 13, "nul\0inside"
        // would be tested as "nul".
        std::string bytes;
        wxArrayString rows;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", Rows({"a", "b"})},
        {"LF", "a\nb\n", Rows({"a", "b"})},
        {"no final line end", "a\nb", Rows({"a", "b"})},
        {"lone CR rewrites give one row each", "[1%]\r[50%]\r[100%]\r\ndone\n",
         Rows({"[1%]", "[50%]", "[100%]", "done"})},
        {"trailing spaces and tabs", "x  \ny\t \t\n", Rows({"x", "y"})},
        {"tab-only and empty lines", "\t\n\n  \r\n\nz\n", Rows({"z"})},
        {"leading spaces stay", "   indented\n", Rows({"   indented"})},
        {"vertical tab and form feed are trailing space", "v\v\f\n", Rows({"v"})},
        {"nothing", "", Rows({})},
        {"UTF-8", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n", Rows({"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"})},
        {"Latin-1 line beside a UTF-8 line", "caf\xE9\n\xC3\xA9t\xC3\xA9\n",
         Rows({"caf\xC3\xA9", "\xC3\xA9t\xC3\xA9"})},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFhead\r\nbody\r\n", Rows({"head", "body"})},
        {"UTF-16 byte-order mark", std::string("\xFF\xFEo\0k\0\r\0\n\0\xE9\0 \0", 14), Rows({"ok", "\xC3\xA9"})},
        // The list shows a row up to its first NUL: the rest would be lost.
        {"NUL bytes", std::string("nul\0inside\n\0\n", 13), Rows({"nul\xEF\xBF\xBDinside", "\xEF\xBF\xBD"})},
        {"NUL in a Latin-1 line", std::string("caf\xE9\0x\n", 7), Rows({"caf\xC3\xA9\xEF\xBF\xBDx"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.rows) << c.name;
}

TEST(ToolOutput, AppendsAfterExistingRows)
{
    // The empty row shows that blank lines are filtered from the new output only, not from rows
    // already in the array.
    wxArrayString rows = Rows({"", "cmd"});
    AppendToolLines(rows, "one\ntwo\n");
    EXPECT_EQ(rows, Rows({"", "cmd", "one", "two"}));
}

// Output beyond what any real tool prints is cut down to rows the list can
// hold: the rows kept, how the last one looks, and whether the caller is
// told that something was left out.
TEST(ToolOutput, EndlessOutputIsCutToTheLimits)
{
    // Ends in a line end, so what a case appends starts a line of its own instead of lengthening
    // the last "y".
    std::string manyLines;
    for (size_t i = 0; i < kMaxToolRows; ++i)
        manyLines += "y\n";
    const std::string longRow(kMaxRowChars, 'x');
    // Two bytes a character: the expected length of kMaxRowChars holds only if the limit counts
    // characters, not bytes.
    const std::string longUtf8 = [] {
        std::string s;
        for (size_t i = 0; i < kMaxRowChars + 10; ++i)
            s += "\xC3\xA9";
        return s;
    }();
    const struct
    {
        const char* name;
        std::string bytes;
        size_t rows;
        // True only when text is lost: trailing blanks or blank lines past a limit do not count.
        bool cut;
        size_t lastRowChars;
    } cases[] = {
        {"exactly the most rows", manyLines, kMaxToolRows, false, 1},
        {"the most rows, then blank lines", manyLines + "\n  \n\t\n", kMaxToolRows, false, 1},
        {"one row too many", manyLines + "one more\n", kMaxToolRows, true, 1},
        {"a row of the longest length", longRow + "\n", 1, false, kMaxRowChars},
        {"the longest row and trailing blanks", longRow + "    \n", 1, false, kMaxRowChars},
        {"one character too long", longRow + "x\n", 1, true, kMaxRowChars},
        {"one endless line", std::string(20 * 1024 * 1024, 'z'), 1, true, kMaxRowChars},
        {"a long line of two-byte characters", longUtf8, 1, true, kMaxRowChars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxArrayString rows;
        EXPECT_EQ(AppendToolLines(rows, c.bytes), c.cut);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.Last().length(), c.lastRowChars);
        // The bytes are U+2026, an ellipsis. It marks a row that was itself shortened and counts
        // toward its length, so a cut row has room for kMaxRowChars - 1 characters of text. With
        // one row too many the flag is set, yet the last row is still a plain "y".
        EXPECT_EQ(rows.Last().EndsWith(wxString::FromUTF8("\xE2\x80\xA6")), c.cut && c.rows == 1);
    }
}

// Output read while the tool runs arrives in parts that end anywhere: in a
// line, between CR and LF, inside a character or a byte-order mark. The
// rows, and whether anything was cut, are those of the whole output.
TEST(ToolOutput, PartsGiveTheRowsOfTheWhole)
{
    std::string manyLines;
    for (size_t i = 0; i < kMaxToolRows; ++i)
        manyLines += i % 2 ? "y\r\n" : "y\n";
    // The most of a line that is read to make its row.
    const size_t lineBytes = 4 * (kMaxRowChars + 16);
    const std::string longLine(3 * lineBytes, 'z');
    std::string longUtf8; // longer in bytes than any row is read of
    // At three bytes each this makes 6 * kMaxRowChars bytes, which passes lineBytes, 4 *
    // kMaxRowChars + 64, once kMaxRowChars is above 32.
    for (size_t i = 0; i < 2 * kMaxRowChars; ++i)
        longUtf8 += "\xE6\x97\xA5";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF", "first\r\nsecond\r\nthird"},
        {"lone CRs", "[1%]\r[50%]\r[100%]\r\ndone\n"},
        {"blank lines and trailing space", "a \t\n\n  \r\n\nb  "},
        {"UTF-8 and Latin-1 lines", "\xC3\xA9t\xC3\xA9\ncaf\xE9\n\xE6\x97\xA5\xE6\x9C\xAC"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFhead\r\nbody\r\n"},
        {"UTF-16 byte-order mark", std::string("\xFF\xFEo\0k\0\r\0\n\0\xE9\0 \0", 14)},
        {"fewer bytes than a byte-order mark", "a\nb"},
        {"one short line", "ab\n"},
        {"a line longer than a row", "before\n" + longLine + "\nafter\n"},
        {"a long line at the end", "before\n" + longLine},
        {"a long line of three-byte characters", longUtf8 + "\nafter"},
        {"more lines than rows", manyLines + "one more\n"},
        {"the most rows, then blank lines", manyLines + "  \n\t\n"},
        {"the most rows, then a blank line longer than a row is read",
         manyLines + std::string(lineBytes + 10, ' ') + "\n"},
        {"a line as long as a row is read", std::string(lineBytes, 'b') + "\nnext"},
        {"a line a byte longer", std::string(lineBytes + 1, 'b') + "\nnext"},
        {"a character across the end of what is read", std::string(lineBytes - 1, 'a') + "\xE6\x97\xA5tail\nnext"},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
        {"two bytes", "ab"},
    };
    for (const auto& c : cases) {
        wxArrayString whole;
        const bool wholeCut = AppendToolLines(whole, c.bytes);
        for (size_t part : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(4096), size_t(65536)}) {
            SCOPED_TRACE(std::string(c.name) + ", parts of " + std::to_string(part));
            // Parts of one byte mean one Add call per byte, so cases over 100000 bytes are tried
            // only in parts of 4096 and 65536.
            if (part < 4096 && c.bytes.size() > 100000)
                continue;
            ToolLines lines;
            for (size_t at = 0; at < c.bytes.size(); at += part)
                lines.Add(c.bytes.data() + at, std::min(part, c.bytes.size() - at));
            // Finish comes before TakeRows because the last line may have no line end, like
            // "third" in the first case, and nothing else tells that it is complete.
            EXPECT_EQ(lines.Finish(), wholeCut);
            wxArrayString rows;
            lines.TakeRows(rows);
            EXPECT_EQ(rows, whole);
        }
    }
}
