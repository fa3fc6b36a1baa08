#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries of one settings file: its text decoded to UTF-8, kept whole,
// with an index of the entry lines sorted by key. Beyond the text each
// entry costs eight bytes, so a huge file costs memory of a small multiple
// of its size rather than a string object per line.
class SettingsText
{
public:
    // Decodes the bytes of a settings file and indexes its entries. A
    // byte-order mark selects UTF-8, UTF-16 or UTF-32. Without one each line
    // is decoded on its own: as UTF-8 where it is valid UTF-8, else as
    // Latin-1 (a line typed in a legacy code page), so that such a line
    // changes how no other line reads. CR LF, a lone LF and a lone CR end a
    // line. A line is an entry when it holds " = " and does not begin with
    // ";": the key is the text before the first " = ", the value the rest.
    // A later entry of a key replaces an earlier one. Latin-1 lines are
    // widened in place when the bytes have room for it (up to twice their
    // size, reserved but not yet touched).
    void Assign(std::string bytes);

    // The entries in key order (base/KeyOrder.h), each key once.
    size_t Count() const { return m_index.size(); }
    std::string_view Key(size_t position) const;
    std::string_view Value(size_t position) const;

    // Appends the entry's line, without its line end, as the file held it:
    // its UTF-8 text, or the original bytes of a line read as Latin-1.
    void AppendAsRead(std::string& out, size_t position) const;

    // Whether the text holds the key, and its value.
    bool Find(std::string_view key, std::string_view* value) const;

private:
    struct Entry
    {
        uint32_t start; // where the line begins in the text
        uint32_t keyLength : 31;
        uint32_t latin1 : 1; // the line was no UTF-8 and was read as Latin-1
    };
    static_assert(sizeof(Entry) == 8, "an entry costs eight bytes");

    void Decode(std::string bytes);
    void Index();
    std::string_view KeyOf(const Entry& entry) const;
    std::string_view LineOf(const Entry& entry) const;

    std::string m_text;
    std::vector<Entry> m_index;
};
