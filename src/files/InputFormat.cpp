#include "files/InputFormat.h"

#include "base/FileNameBytes.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
wxArrayString Extensions(std::initializer_list<const char*> names)
{
    wxArrayString extensions;
    for (const char* name : names)
        extensions.Add(name);
    return extensions;
}

// How many chunks are passed over on the way to the one that gives the
// format: far more than a real file has before it.
constexpr int kMaxChunks = 1000;

uint32_t Little32(const unsigned char* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t Little16(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t Big32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

uint16_t Big16(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

enum class Verdict
{
    Takes,
    Refuses,
    Unknown // not a header of its kind, or cut short: the encoder says
};

// The file open for reading its header; reads never block.
class Header
{
public:
    explicit Header(const wxString& path)
        : m_fd(open(FileNameBytes(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~Header()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    // size bytes from offset into out; false when the file has fewer.
    bool Read(uint64_t offset, unsigned char* out, size_t size) const
    {
        size_t got = 0;
        while (m_fd >= 0 && got < size) {
            const ssize_t n = pread(m_fd, out + got, size - got, static_cast<off_t>(offset + got));
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return m_fd >= 0;
    }

    // The size of a regular file; 0 for anything else.
    uint64_t Size() const
    {
        struct stat st
        {
        };
        if (m_fd < 0 || fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
            return 0;
        return static_cast<uint64_t>(st.st_size);
    }

private:
    int m_fd;
};

// The chunks of a RIFF or IFF file from offset 12 on: the offset of the
// body of the first one called name and its length, or false.
template <typename Length>
bool FindChunk(const Header& header, const char* name, Length length, uint64_t& body, uint32_t& size)
{
    uint64_t at = 12;
    for (int i = 0; i < kMaxChunks; ++i) {
        unsigned char chunk[8];
        if (!header.Read(at, chunk, sizeof chunk))
            return false;
        size = length(chunk + 4);
        if (std::memcmp(chunk, name, 4) == 0) {
            body = at + 8;
            return true;
        }
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

// The encoder takes integer PCM of 8, 16 or 24 bits and 32-bit floats,
// also inside WAVE_FORMAT_EXTENSIBLE, in a RIFF file; 64-bit (RF64, BW64)
// and big-endian (RIFX) files it does not read.
Verdict WavVerdict(const Header& header)
{
    unsigned char head[12];
    if (!header.Read(0, head, sizeof head) || std::memcmp(head + 8, "WAVE", 4) != 0)
        return Verdict::Unknown;
    if (std::memcmp(head, "RF64", 4) == 0 || std::memcmp(head, "BW64", 4) == 0 || std::memcmp(head, "RIFX", 4) == 0)
        return Verdict::Refuses;
    if (std::memcmp(head, "RIFF", 4) != 0)
        return Verdict::Unknown;
    uint64_t body = 0;
    uint32_t size = 0;
    unsigned char fmt[26];
    if (!FindChunk(header, "fmt ", Little32, body, size) || size < 16 || !header.Read(body, fmt, 16))
        return Verdict::Unknown;
    constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    uint16_t format = Little16(fmt);
    const uint16_t bits = Little16(fmt + 14);
    if (format == kExtensible) {
        if (size < 40 || !header.Read(body, fmt, sizeof fmt))
            return Verdict::Unknown;
        format = Little16(fmt + 24); // the first bytes of the sub-format's GUID
    }
    if (format == kPcm)
        return bits == 8 || bits == 16 || bits == 24 ? Verdict::Takes : Verdict::Refuses;
    if (format == kFloat)
        return bits == 32 ? Verdict::Takes : Verdict::Refuses;
    return Verdict::Refuses;
}

// The encoder takes AIFF of 8 or 16 bits; AIFF-C only uncompressed.
Verdict AiffVerdict(const Header& header)
{
    unsigned char head[12];
    if (!header.Read(0, head, sizeof head) || std::memcmp(head, "FORM", 4) != 0)
        return Verdict::Unknown;
    const bool compressedKind = std::memcmp(head + 8, "AIFC", 4) == 0;
    if (!compressedKind && std::memcmp(head + 8, "AIFF", 4) != 0)
        return Verdict::Unknown;
    uint64_t body = 0;
    uint32_t size = 0;
    unsigned char comm[22];
    if (!FindChunk(header, "COMM", Big32, body, size) || size < 18 || !header.Read(body, comm, 18))
        return Verdict::Unknown;
    const uint16_t bits = Big16(comm + 6);
    if (bits != 8 && bits != 16)
        return Verdict::Refuses;
    if (compressedKind) {
        if (size < 22 || !header.Read(body, comm, sizeof comm))
            return Verdict::Unknown;
        const unsigned char* kind = comm + 18;
        if (std::memcmp(kind, "NONE", 4) != 0 && std::memcmp(kind, "sowt", 4) != 0)
            return Verdict::Refuses;
    }
    return Verdict::Takes;
}
} // namespace

const wxArrayString& EncoderExtensions()
{
    static const wxArrayString extensions = Extensions({"wav", "aif", "aiff", "flac"});
    return extensions;
}

const wxArrayString& DecodedExtensions()
{
    static const wxArrayString extensions =
        Extensions({"mp3", "ogg", "oga", "m4a", "mp4", "aac", "wma", "wv", "ape", "mka", "webm", "mpc", "tta", "ac3"});
    return extensions;
}

const wxArrayString& OpusExtensions()
{
    static const wxArrayString extensions = Extensions({"opus"});
    return extensions;
}

bool HasExtension(const wxString& name, const wxArrayString& extensions)
{
    const size_t dot = name.rfind('.');
    if (dot == wxString::npos || dot == 0 || name.find('/', dot) != wxString::npos)
        return false;
    const wxString extension = name.substr(dot + 1).Lower();
    return extensions.Index(extension) != wxNOT_FOUND;
}

bool EncoderReads(const wxString& path)
{
    if (!HasExtension(path, EncoderExtensions()))
        return false;
    const wxString extension = path.AfterLast('.').Lower();
    if (extension == wxS("wav"))
        return WavVerdict(Header(path)) != Verdict::Refuses;
    if (extension == wxS("aif") || extension == wxS("aiff"))
        return AiffVerdict(Header(path)) != Verdict::Refuses;
    return true;
}

bool SoxiReads(const wxString& path)
{
    return HasExtension(path, EncoderExtensions());
}

double OpusSeconds(const wxString& path)
{
    const Header header(path);
    // The first page holds the identification header alone: "OggS", 27
    // bytes of page header with the segment count last, the segment table,
    // then "OpusHead", whose pre-skip is a 16-bit count at byte 10.
    unsigned char first[27 + 255 + 19];
    if (!header.Read(0, first, 27) || std::memcmp(first, "OggS", 4) != 0)
        return 0;
    const size_t segments = first[26];
    if (!header.Read(27, first + 27, segments + 19) || std::memcmp(first + 27 + segments, "OpusHead", 8) != 0)
        return 0;
    const unsigned char* head = first + 27 + segments;
    const uint64_t preSkip = static_cast<uint64_t>(head[10]) | static_cast<uint64_t>(head[11]) << 8;
    // The last page's granule position counts the samples at 48 kHz to the
    // end; a page is at most 65,307 bytes long.
    const uint64_t size = header.Size();
    constexpr uint64_t kTail = 65536 + 27;
    if (size < 27)
        return 0;
    const uint64_t from = size > kTail ? size - kTail : 0;
    std::string tail(static_cast<size_t>(size - from), '\0');
    if (!header.Read(from, reinterpret_cast<unsigned char*>(tail.data()), tail.size()))
        return 0;
    for (size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at ? tail.rfind("OggS", at - 1) : std::string::npos) {
        if (at + 14 > tail.size() || tail[at + 4] != 0)
            continue;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | static_cast<unsigned char>(tail[at + 6 + static_cast<size_t>(i)]);
        // -1: no packet ends on that page.
        if (granule == UINT64_MAX)
            continue;
        return granule > preSkip ? static_cast<double>(granule - preSkip) / 48000.0 : 0;
    }
    return 0;
}
