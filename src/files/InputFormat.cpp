#include "files/InputFormat.h"

#include "base/FileNameBytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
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

// The bytes of a header that are looked at: the format of a WAV file comes
// after its chunks, which are skipped up to here.
constexpr size_t kHeadBytes = 4096;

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

// The encoder takes integer PCM of 8, 16 or 24 bits and 32-bit floats,
// also inside WAVE_FORMAT_EXTENSIBLE.
Verdict WavVerdict(const unsigned char* head, size_t size)
{
    if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return Verdict::Unknown;
    constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = Little32(head + at + 4);
        if (std::memcmp(head + at, "fmt ", 4) == 0) {
            const unsigned char* fmt = head + at + 8;
            if (length < 16 || at + 8 + 16 > size)
                return Verdict::Unknown;
            uint16_t format = Little16(fmt);
            const uint16_t bits = Little16(fmt + 14);
            if (format == kExtensible) {
                if (length < 40 || at + 8 + 26 > size)
                    return Verdict::Unknown;
                format = Little16(fmt + 24); // the first bytes of the sub-format's GUID
            }
            if (format == kPcm)
                return bits == 8 || bits == 16 || bits == 24 ? Verdict::Takes : Verdict::Refuses;
            if (format == kFloat)
                return bits == 32 ? Verdict::Takes : Verdict::Refuses;
            return Verdict::Refuses;
        }
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return Verdict::Unknown;
}

// The encoder takes AIFF of 8 or 16 bits; AIFF-C only uncompressed.
Verdict AiffVerdict(const unsigned char* head, size_t size)
{
    if (size < 12 || std::memcmp(head, "FORM", 4) != 0)
        return Verdict::Unknown;
    const bool compressedKind = std::memcmp(head + 8, "AIFC", 4) == 0;
    if (!compressedKind && std::memcmp(head + 8, "AIFF", 4) != 0)
        return Verdict::Unknown;
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = Big32(head + at + 4);
        if (std::memcmp(head + at, "COMM", 4) == 0) {
            const unsigned char* comm = head + at + 8;
            if (length < 18 || at + 8 + 18 > size)
                return Verdict::Unknown;
            const uint16_t bits = Big16(comm + 6);
            if (bits != 8 && bits != 16)
                return Verdict::Refuses;
            if (compressedKind) {
                if (length < 22 || at + 8 + 22 > size)
                    return Verdict::Unknown;
                const unsigned char* kind = comm + 18;
                if (std::memcmp(kind, "NONE", 4) != 0 && std::memcmp(kind, "sowt", 4) != 0)
                    return Verdict::Refuses;
            }
            return Verdict::Takes;
        }
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return Verdict::Unknown;
}

// What the file's first bytes say; Unknown when they cannot be read.
template <typename Judge> Verdict HeaderVerdict(const wxString& path, Judge judge)
{
    const int fd = open(FileNameBytes(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Verdict::Unknown;
    std::array<unsigned char, kHeadBytes> head;
    size_t size = 0;
    while (size < head.size()) {
        const ssize_t n = read(fd, head.data() + size, head.size() - size);
        if (n <= 0)
            break;
        size += static_cast<size_t>(n);
    }
    close(fd);
    return judge(head.data(), size);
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
        return HeaderVerdict(path, WavVerdict) != Verdict::Refuses;
    if (extension == wxS("aif") || extension == wxS("aiff"))
        return HeaderVerdict(path, AiffVerdict) != Verdict::Refuses;
    return true;
}

bool SoxiReads(const wxString& path)
{
    return HasExtension(path, EncoderExtensions());
}
