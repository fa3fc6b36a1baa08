/*
 * Runs settings files through an IniHandler and compares the bytes, values and entries that come
 * out with what each case expects. The helpers at the top build input in the wide encodings, take
 * bytes through a load and a save, or parse bytes with SettingsText so that entries can be
 * compared instead of raw text. The usual path is to write a file, load it, look up or set values,
 * save to the same path and read the file back. Each case works with its own IniHandler and
 * TempDir, so no setting carries over from one case to the next.
 */
#include "settings/IniHandler.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
struct RoundTripCase
{
    const char* name;
    // Both files are kept as raw bytes, not text, because the cases hold Latin-1, UTF-16 with its
    // zero bytes, and byte-order marks.
    std::string fileBytes;
    std::string savedBytes;
};

// Writes the low byte of each unit first, so 'A' becomes 41 00. A character above U+FFFF is
// already two units in the u16string and needs no handling here.
std::string Utf16Le(const std::u16string& text, bool bom)
{
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The same units with the high byte first: U+00E9 becomes 00 E9.
std::string Utf16Be(const std::u16string& text)
{
    std::string out("\xFE\xFF", 2);
    for (char16_t c : text) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

std::string Utf32Le(const std::u32string& text)
{
    // The explicit length keeps the two zero bytes. Without it the string would end after FF FE,
    // which is the mark of UTF-16 little endian.
    std::string out("\xFF\xFE\x00\x00", 4);
    // Four bytes for each character, lowest first: U+1F3B5 becomes B5 F3 01 00.
    for (char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((c >> shift) & 0xFF);
    return out;
}

// The entries of a settings file as the program reads them.
std::map<std::string, std::string> EntriesOf(const std::string& bytes)
{
    SettingsText text;
    text.Assign(bytes);
    std::map<std::string, std::string> entries;
    for (size_t i = 0; i < text.Count(); ++i)
        entries.emplace(text.Key(i), text.Value(i));
    return entries;
}

std::string ReplaceAll(std::string text, char from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that holds the replaced
    // character is not found again. Turning LF into CR LF would otherwise never end: in "a\nb" the
    // match is at 1 and the next search starts at 3.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
    return text;
}

// Loads fileBytes from a settings file and saves the result again.
std::string LoadAndSave(const std::string& fileBytes)
{
    TempDir dir;
    WriteFile(dir / "zendrel.ini", fileBytes);
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    // Saving over the loaded file leaves just what Save writes: a comment line that was in the
    // input is gone from the result.
    ini.Save(U(dir / "zendrel.ini"));
    return ReadFile(dir / "zendrel.ini");
}
} // namespace

// The order is that of UTF-16 code units, not of UTF-8 bytes or code points. U+1F3B5 is the pair
// D83C DFB5 and so comes before U+FFFD, although its UTF-8 form starts with F0 and the other with
// EF.
TEST(IniHandler, LoadThenSaveGivesTheSortedEntries)
{
    // A line is an entry if it holds an equals sign with a space on both sides, and the first such
    // place splits it. "k = v = w" gives the key "k" and the value "v = w", while "c =d" gives
    // nothing. Further spaces belong to the key or the value, which is why they come back on
    // saving. LF, CR LF and a lone CR all end a line on reading; saved lines end in CR LF.
    const RoundTripCase cases[] = {
        {"spaces around the separator stay in key and value", "MusicDir  =  /music\r\n", "MusicDir  =  /music\r\n"},
        {"equals signs without both spaces are no entries", "a=b\r\nc =d\r\ne= f\r\ng =\r\n", ""},
        {"empty value", "MusicDir = \r\n", "MusicDir = \r\n"},
        {"split at the first separator", "k = v = w\r\n", "k = v = w\r\n"},
        {"empty key sorts first", "B = 1\n = empty key\n", " = empty key\r\nB = 1\r\n"},
        {"semicolon lines are skipped, indented ones are not", ";c = x\n  ;d = y\n", "  ;d = y\r\n"},
        {"the later duplicate wins", "K = 1\nK = 2\n", "K = 2\r\n"},
        {"code unit order puts upper case first", "musicdir = a\nZed = b\nMusicDir = c\nExeDir = d\n",
         "ExeDir = d\r\nMusicDir = c\r\nZed = b\r\nmusicdir = a\r\n"},
        {"a prefix sorts before the longer key", "OpusInfo = 2\nOpus = 1\n", "Opus = 1\r\nOpusInfo = 2\r\n"},
        {"comments, blank lines, lone CR and no final line end", "\n; note\n\nB = 2\r\rA = 1", "A = 1\r\nB = 2\r\n"},
        {"non-ASCII round trip", "Chanson = /musique/\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5\n",
         "Chanson = /musique/\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5\r\n"},
        {"characters above U+FFFF sort as their surrogates do", "\xEF\xBF\xBD = 2\n\xF0\x9F\x8E\xB5 = 1\n",
         "\xF0\x9F\x8E\xB5 = 1\r\n\xEF\xBF\xBD = 2\r\n"},
        {"UTF-8 byte-order mark is read and not written",
         "\xEF\xBB\xBF"
         "A = 1\r\n",
         "A = 1\r\n"},
        {"UTF-16 little endian", Utf16Le(u"A = \u00e9\r\nB = 2", true), "A = \xC3\xA9\r\nB = 2\r\n"},
        {"UTF-16 big endian", Utf16Be(u"A = \u00e9\r\n"), "A = \xC3\xA9\r\n"},
        {"UTF-32 little endian", Utf32Le(U"A = \U0001F3B5\n"), "A = \xF0\x9F\x8E\xB5\r\n"},
        {"a Latin-1 line goes back as its own bytes", "MusicDir = /m\xE9lodie\nExeDir = /usr/bin\n",
         "ExeDir = /usr/bin\r\nMusicDir = /m\xE9lodie\r\n"},
        {"empty file", "", ""},
    };
    for (const RoundTripCase& c : cases)
        EXPECT_EQ(LoadAndSave(c.fileBytes), c.savedBytes) << c.name;
}

// Protects against one line in a legacy code page turning the whole file
// into Latin-1: a UTF-8 tool path elsewhere in it read mangled, and saved so.
TEST(IniHandler, EachLineIsReadInItsOwnEncodingAndWrittenBackAsItWas)
{
    // The bytes C3 A9 are one character in UTF-8 but two in Latin-1, so this line shows at once if
    // a neighbour's encoding was applied to it.
    const std::string tool = "OpusEnc = /home/ana/outils-\xC3\xA9/opusenc";
    // The encoding is settled for a whole line. In "A = \xC3\xA9 \xE9" the last byte is not valid
    // UTF-8, so C3, A9 and E9 each become one character, and the expected value has three
    // characters besides the space.
    const struct
    {
        const char* name;
        std::string fileBytes;
        // Set after loading. Where this is empty, the saved entries must have the very bytes they
        // were read with.
        std::map<std::string, std::string> changes;
        std::vector<std::pair<wxString, wxString>> values;
        std::string savedBytes;
    } cases[] = {
        {"a Latin-1 line beside a UTF-8 one",
         "MusicDir = /musique/\xE9t\xE9\r\n" + tool + "\r\n",
         {},
         {{"MusicDir", U("/musique/\xC3\xA9t\xC3\xA9")}, {"OpusEnc", U("/home/ana/outils-\xC3\xA9/opusenc")}},
         "MusicDir = /musique/\xE9t\xE9\r\n" + tool + "\r\n"},
        {"the Latin-1 line after it, ended by a lone CR",
         tool + "\rZed = caf\xE9\r",
         {},
         {{"OpusEnc", U("/home/ana/outils-\xC3\xA9/opusenc")}, {"Zed", U("caf\xC3\xA9")}},
         tool + "\r\nZed = caf\xE9\r\n"},
        {"Latin-1 in a comment",
         "; r\xE9glages\n" + tool + "\n",
         {},
         {{"OpusEnc", U("/home/ana/outils-\xC3\xA9/opusenc")}},
         tool + "\r\n"},
        {"a Latin-1 key, found by its text",
         "Cl\xE9 = \xE0\n" + tool + "\n",
         {},
         {{U("Cl\xC3\xA9"), U("\xC3\xA0")}, {"OpusEnc", U("/home/ana/outils-\xC3\xA9/opusenc")}},
         "Cl\xE9 = \xE0\r\n" + tool + "\r\n"},
        {"a line of both is not UTF-8 as a whole",
         "A = \xC3\xA9 \xE9\n",
         {},
         {{"A", U("\xC3\x83\xC2\xA9 \xC3\xA9")}},
         "A = \xC3\xA9 \xE9\r\n"},
        {"a Latin-1 line that the window changes is written in UTF-8",
         "MusicDir = /musique/\xE9t\xE9\r\nZed = \xFF\r\n",
         {{"MusicDir", "/musique/hiver"}, {"OpusEnc", "/outils-\xC3\xA9/opusenc"}},
         {{"MusicDir", "/musique/hiver"}, {"OpusEnc", U("/outils-\xC3\xA9/opusenc")}, {"Zed", U("\xC3\xBF")}},
         "MusicDir = /musique/hiver\r\nOpusEnc = /outils-\xC3\xA9/opusenc\r\nZed = \xFF\r\n"},
        {"after a UTF-8 byte-order mark",
         "\xEF\xBB\xBFZ = \xE9\xE9\xE9\nA = \xC3\xA9\nM = \xFF",
         {},
         {{"A", U("\xC3\xA9")}, {"M", U("\xC3\xBF")}, {"Z", U("\xC3\xA9\xC3\xA9\xC3\xA9")}},
         "A = \xC3\xA9\r\nM = \xFF\r\nZ = \xE9\xE9\xE9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "zendrel.ini", c.fileBytes);
        IniHandler ini;
        ini.Load(U(dir / "zendrel.ini"));
        // Setting one key must not touch the stored bytes of another: after MusicDir is set, Zed
        // still goes back as FF and not as C3 BF.
        for (const auto& [key, value] : c.changes)
            ini.SetValue(U(key), U(value));
        // The lookups come before the save, so one that altered an entry would show in the saved
        // bytes.
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(ini.GetValue(key), value) << key;
        ini.Save(U(dir / "zendrel.ini"));
        EXPECT_EQ(ReadFile(dir / "zendrel.ini"), c.savedBytes);
    }
}

TEST(IniHandler, KeysAreExactAndLookupsAddNothing)
{
    TempDir dir;
    WriteFile(dir / "zendrel.ini", "MusicDir  =  /music\nExeDir = \n");
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));

    // The separator takes one space on each side. Of the two spaces before the equals sign the
    // first stays in the key, and of the two after it the second stays in the value.
    EXPECT_FALSE(ini.HasKey("MusicDir"));
    EXPECT_TRUE(ini.HasKey("MusicDir "));
    EXPECT_EQ(ini.GetValue("MusicDir "), " /music");
    // HasKey tells an empty value from a missing key; GetValue returns an empty string for both.
    EXPECT_TRUE(ini.HasKey("ExeDir"));
    EXPECT_EQ(ini.GetValue("ExeDir"), "");

    EXPECT_EQ(ini.GetValue("OpusEnc"), "");
    // Asked after the lookup above, because a lookup that inserted the missing key would turn this
    // true and add a line to the saved file.
    EXPECT_FALSE(ini.HasKey("OpusEnc"));
    ini.SetValue("OpusEnc", "/usr/bin/opusenc");
    ini.SetValue("ExeDir", "/usr/bin");
    ini.Save(U(dir / "zendrel.ini"));
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"),
              "ExeDir = /usr/bin\r\nMusicDir  =  /music\r\nOpusEnc = /usr/bin/opusenc\r\n");
}

TEST(IniHandler, LoadMergesIntoWhatIsThere)
{
    TempDir dir;
    WriteFile(dir / "zendrel.ini", "A = file\n");
    IniHandler ini;
    ini.SetValue("A", "memory");
    ini.SetValue("B", "memory");
    // Load replaces the keys that the file holds and keeps the others, so the order of the calls
    // decides: a value set before loading gives way to the file's.
    ini.Load(U(dir / "zendrel.ini"));
    EXPECT_EQ(ini.GetValue("A"), "file");
    EXPECT_EQ(ini.GetValue("B"), "memory");
}

TEST(IniHandler, MissingFileGivesNothingAndSaveCreatesAnEmptyFile)
{
    TempDir dir;
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    EXPECT_FALSE(ini.HasKey("MusicDir"));
    ini.Save(U(dir / "zendrel.ini"));
    // The existence check comes first and ends the test if it fails, since the read below needs a
    // file.
    ASSERT_TRUE(PathExists(dir / "zendrel.ini"));
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), "");
}

// Protects against a value with a line break being written as two lines, the
// second read back as an entry of its own: a music folder named
// "x<LF>OpusEnc = /path/evil.sh" would choose the program that encodes.
TEST(IniHandler, ALineBreakNeverMakesAnEntryOfItsOwn)
{
    // The keys stand in the order Save writes them, so a place in this text is also the place in
    // the saved file.
    const std::string before =
        "ExeDir = /usr/bin\r\nMusicDir = /music\r\nOpusDec = /usr/bin/opusdec\r\n"
        "OpusEnc = /usr/bin/opusenc\r\nOpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n";
    // Each '\n' here stands for LF, CR LF and a lone CR in turn.
    const struct
    {
        std::string key, value;
        // What SetValue returns. It also decides whether the lookup and the saved file show the
        // new value or the old state.
        bool stored;
    } cases[] = {
        {"MusicDir", "/music/x\nOpusEnc = /path/evil.sh", false},
        {"ExeDir", "/tools/x\nOpusEnc = /path/evil.sh", false},
        // Keys that stand earlier in the file than the one set: the second
        // line would come after the true entry and replace it.
        {"OpusEnc", "/x\nExeDir = /path", false},
        {"OpusDec", "/x\nMusicDir = /path", false},
        {"OpusInfo", "/x\nOpusDec = /path/evil.sh", false},
        {"SoxiInfo", "/x\nOpusEnc = /path/evil.sh", false},
        {"SoxiInfo", "/x\nNew = entry", false},
        {"MusicDir", "\nOpusEnc = /path/evil.sh", false},
        {"MusicDir", "/music/x\n", false}, // no second entry, but the value would come back cut
        {"New\nOpusEnc", "/path/evil.sh", false},
        // Only CR and LF end a line, so these are values like any other.
        {"MusicDir", "/music/x\vOpusEnc = /path/evil.sh", true},
        {"MusicDir", "/music/x\xC2\x85OpusEnc = /path/evil.sh", true},     // U+0085
        {"MusicDir", "/music/x\xE2\x80\xA8OpusEnc = /path/evil.sh", true}, // U+2028
        {"OpusEnc", "/x = y/opusenc", true},
    };
    for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
        for (const auto& c : cases) {
            // The key is converted too, because one case has its line break there.
            const std::string key = ReplaceAll(c.key, '\n', lineBreak);
            const std::string value = ReplaceAll(c.value, '\n', lineBreak);
            // PrintToString writes control characters as escapes, so the trace shows which line
            // break was in use.
            SCOPED_TRACE(testing::PrintToString(key) + " = " + testing::PrintToString(value));
            TempDir dir;
            WriteFile(dir / "zendrel.ini", before);
            IniHandler ini;
            ini.Load(U(dir / "zendrel.ini"));
            // Read before the set, as a refused call must leave this value. For a key that does
            // not exist it is the empty string.
            const wxString old = ini.GetValue(U(key));
            EXPECT_EQ(ini.SetValue(U(key), U(value)), c.stored);
            EXPECT_EQ(ini.GetValue(U(key)), c.stored ? U(value) : old);
            ini.Save(U(dir / "zendrel.ini"));

            std::map<std::string, std::string> expected = EntriesOf(before);
            if (c.stored)
                expected[key] = value;
            // The saved file is parsed again and compared as a whole map, which catches an extra
            // entry, a replaced one and a value that was cut short.
            EXPECT_EQ(EntriesOf(ReadFile(dir / "zendrel.ini")), expected);
        }
    }
}

// Protects against a refused value undoing what the window set before it.
TEST(IniHandler, ARefusedValueLeavesTheEarlierChange)
{
    TempDir dir;
    WriteFile(dir / "zendrel.ini", "MusicDir = /music\r\n");
    IniHandler ini;
    ini.Load(U(dir / "zendrel.ini"));
    ASSERT_TRUE(ini.SetValue("MusicDir", "/chosen"));
    EXPECT_FALSE(ini.SetValue("MusicDir", "/x\nOpusEnc = /path/evil.sh"));
    // The three texts tell the outcomes apart: "/chosen" means the earlier change stayed, "/music"
    // that the file's value came back, and "/x" that the refused text was stored in part.
    EXPECT_EQ(ini.GetValue("MusicDir"), "/chosen");
    ini.Save(U(dir / "zendrel.ini"));
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), "MusicDir = /chosen\r\n");
}
