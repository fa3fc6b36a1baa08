#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

// The output of an Encode or Decode, made by the program itself before its
// tool runs: created new and empty, never through a link, so that nothing
// already on disk is run over, and two runs, or two spellings of one file,
// never share an output. Only the file made here is ever removed again.
class OutputClaim
{
public:
    OutputClaim() = default;
    ~OutputClaim();
    OutputClaim(const OutputClaim&) = delete;
    OutputClaim& operator=(const OutputClaim&) = delete;
    OutputClaim(OutputClaim&& other) noexcept;
    OutputClaim& operator=(OutputClaim&& other) noexcept;

    enum class Result
    {
        Claimed,
        Exists, // a file, a link or anything else has the name
        Failed  // error tells why
    };

    // Names one output however its folder is spelled (through links, with
    // "." or ".."): the folder's identity on disk and the file's name.
    static std::string KeyOf(const wxString& path);

    // True when a part of the way from base (an output folder) down to the
    // output's own folder is there but is no folder (a file, a link):
    // problem then holds the warning row that names it. Only looks.
    static bool WayBlocked(const wxString& base, const wxString& path, wxString* problem);

    // Makes the folders of the output path below base (an output folder,
    // spelled as the path spells it: AbsoluteOutputFolder), and base itself
    // when it is missing. The folders below base are made and entered one
    // by one, never through a link, and the output's own folder is kept
    // open: Claim makes the file in that very folder. Claimed when they are
    // there; Exists when a part of the way is no folder (a file, a link);
    // Failed when one cannot be made. problem then holds the warning row,
    // and outOfDescriptors tells whether the process, or the system, had no
    // descriptor left for it. What this call made is removed again, as far
    // as it is empty, when it fails or when Claim then fails.
    Result MakeFolders(const wxString& base, const wxString& path, wxString* problem, bool* outOfDescriptors = nullptr);

    // Creates path as a new empty file with the usual permissions, in the
    // folder MakeFolders entered, or else in the folder the path names.
    Result Claim(const wxString& path, wxString* error = nullptr);
    // The last Claim failed because the process, or the system, had no
    // descriptor left to open it with.
    bool OutOfDescriptors() const { return m_outOfDescriptors; }
    // The claimed file, open for reading and writing, for the tool to write
    // into; -1 when none is claimed.
    int Descriptor() const { return m_fd; }

    // The claimed file as it is now: its size, -1 once its name in its
    // folder no longer holds that very file, and up to headBytes of its
    // first bytes. Read through the descriptor held: it needs no descriptor
    // of its own.
    struct Contents
    {
        long long size = -1;
        std::string head;
    };
    Contents Look(size_t headBytes) const;
    long long Size() const { return Look(0).size; }

    // Removes the claimed file when its name in its folder still holds that
    // very file as a regular file; true when it did.
    bool Remove();

    // The file is the tool's output now: it is no longer looked after.
    void Release();

private:
    // Removes the folders MakeFolders made, deepest first, as far as they
    // are empty.
    void RemoveMadeFolders();

    std::string m_path;
    std::string m_name; // the file's name in m_folder
    // The output's folder, held open from MakeFolders or Claim, so that the
    // file is made, looked at and removed in that very folder.
    int m_folder = -1;
    // Held open while claimed, so that the file's identity cannot pass to
    // another file, even when it is deleted and a new one takes its name.
    int m_fd = -1;
    bool m_outOfDescriptors = false;
    // The folders MakeFolders made, by path, outermost first.
    std::vector<std::string> m_madeFolders;
};
