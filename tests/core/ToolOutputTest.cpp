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

wxArrayString Rows(std::initializer_list<const char*> utf8)
{
    wxArrayString rows;
    for (const char* row : utf8)
        rows.Add(wxString::FromUTF8(row));
    return rows;
}
} // namespace

TEST(ToolOutput, LinesAreSplitTrimmedAndFiltered)
{
    const struct
    {
        const char* name;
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.rows) << c.name;
}

TEST(ToolOutput, AppendsAfterExistingRows)
{
    wxArrayString rows = Rows({"", "cmd"});
    AppendToolLines(rows, "one\ntwo\n");
    EXPECT_EQ(rows, Rows({"", "cmd", "one", "two"}));
}
