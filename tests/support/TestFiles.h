#pragma once

#include <ostream>
#include <string>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// A fresh folder that is removed with everything in it at the end.
class TempDir
{
public:
    explicit TempDir(const std::string& base = "/tmp");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Makes a folder the working directory for as long as it lives.
class ScopedCwd
{
public:
    explicit ScopedCwd(const std::string& dir);
    ~ScopedCwd();

private:
    std::string m_old;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool PathExists(const std::string& path);
// Writes a shell script and makes it runnable.
void WriteScript(const std::string& path, const std::string& body);
// Writes a stand-in encoder or decoder. Called as the program calls one
// (the options, "--", the input, and "-" for the output, which it gets open
// as its standard output), the body finds the input as $1 and the output as
// $2: /dev/fd/1, the very file handed over (or the output operand, were it a
// name); $all holds all it was given.
void WriteStandInTool(const std::string& path, const std::string& body);
// The names in a folder, sorted.
std::vector<std::string> ListDir(const std::string& dir);

inline wxString U(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

// The UTF-8 strings as the toolkit's.
inline wxArrayString U(std::initializer_list<const char*> utf8)
{
    wxArrayString strings;
    for (const char* item : utf8)
        strings.Add(wxString::FromUTF8(item));
    return strings;
}

// The arguments that run a script with /bin/sh.
inline wxArrayString ShellArgs(const std::string& script)
{
    wxArrayString args;
    args.Add("/bin/sh");
    args.Add("-c");
    args.Add(U(script));
    return args;
}
inline std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

// Readable test messages for the toolkit's strings.
inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_str() << '"';
}
inline void PrintTo(const wxArrayString& rows, std::ostream* os)
{
    *os << '{';
    for (size_t i = 0; i < rows.size(); ++i)
        *os << (i ? ", " : "") << '"' << rows[i].utf8_str() << '"';
    *os << '}';
}
