#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <wx/arrstr.h>

// How much of a tool's output becomes rows: far more than any real tool
// prints, little enough for the list to stay quick.
constexpr size_t kMaxToolRows = 100000;
constexpr size_t kMaxRowChars = 4096;

// Appends what a tool wrote on one channel to rows, one row per line: CR LF,
// LF and a lone CR each end a line, trailing white space is removed and
// lines left empty are dropped. A byte-order mark selects UTF-8, -16 or -32;
// otherwise each line is read as UTF-8, or as Latin-1 where it is not valid
// UTF-8, so no line is lost (after ReadToolLinesInLocale, as that says). At
// most kMaxToolRows rows are added, each of at most kMaxRowChars characters
// (a longer line is cut and ends in "…"). True when anything was left out or
// cut.
bool AppendToolLines(wxArrayString& rows, const std::string& bytes);

// For the program without a window, whose rows go out as bytes again: from
// now on each line without a byte-order mark is read in the locale's
// character set with every byte kept (base/LocaleText.h), so that
// LocaleBytes gives a row the very bytes the tool wrote.
void ReadToolLinesInLocale();

// The same rows made while the output arrives, part by part: each line
// becomes a row once it has ended, and what can no longer become a row is
// not kept. The parts may end anywhere, inside a line, a line end or a
// character alike.
class ToolLines
{
public:
    // The rows made follow these, which are taken (swapped out of rows).
    void Follow(wxArrayString& rows);
    void Add(const char* data, size_t size);
    // The end of the output: its last line becomes a row. True when
    // anything was left out or cut.
    bool Finish();
    // All the rows, handed over by swapping.
    void TakeRows(wxArrayString& rows);
    // Each row, as it is made, is shown to watch too.
    void Watch(std::function<void(const wxString& row)> watch) { m_watch = std::move(watch); }

private:
    enum class Reading
    {
        Undecided,
        ByLine,
        Whole
    };

    void AddLines(const char* data, size_t size);
    void AddLine(const char* line, size_t size);
    void KeepPending(const char* data, size_t size);
    void AddRow(wxString line);
    bool Done() const;

    wxArrayString m_rows;
    std::function<void(const wxString& row)> m_watch;
    size_t m_room = 0;     // rows m_rows holds without growing
    std::string m_pending; // the line not ended yet, or all the output when Whole
    Reading m_reading = Reading::Undecided;
    size_t m_added = 0;
    bool m_cut = false;
};
