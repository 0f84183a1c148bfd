/*
 * Checks the archive format byte by byte and through its reader. ArchiveWrite lays out a 15-byte
 * header, the file bytes back to back, a directory of entries and an 8-byte trailer; the header
 * holds seven magic bytes and then the directory offset and size as little-endian 32-bit values.
 * ArchiveParse finds the archive at the end of any buffer through the trailer, so program bytes in
 * front of it are skipped. ArchiveEntryBytes then cuts each file out of that same buffer.
 */
#include "tools/archive/archive_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh::archive {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(ArchiveFormat, WritesTheLayoutByteExact) {
    const std::vector<FileData> files = {{"Back.bmp", B("abc")}, {"System\\Mouse.TGA", B("defgh")}};
    const auto out = ArchiveWrite(files);
    ASSERT_TRUE(out);
    const Bytes& a = *out;
    // Header: magic, 01 00 00, directory offset 15 + 8, directory size (21 + 9) + (21 + 17).
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 7), (Bytes{'v', 'Q', 'M', 'F', 1, 0, 0}));
    EXPECT_EQ(U32At(a, 7), 23u);
    EXPECT_EQ(U32At(a, 11), 30u + 38u);
    EXPECT_EQ(std::string(a.begin() + 15, a.begin() + 23), "abcdefgh");
    // First entry.
    EXPECT_EQ(U32At(a, 23), 30u);
    // Each entry holds its length, data offset and data size, then nine zero bytes, then the
    // NUL-ended name: 21 fixed bytes plus 9 for "Back.bmp" give the 30 read above.
    EXPECT_EQ(U32At(a, 27), 15u);
    EXPECT_EQ(U32At(a, 31), 3u);
    EXPECT_EQ(Bytes(a.begin() + 35, a.begin() + 44), Bytes(9, 0));
    EXPECT_EQ(std::string(a.begin() + 44, a.begin() + 53), std::string("Back.bmp\0", 9));
    // Second entry.
    EXPECT_EQ(U32At(a, 53), 38u);
    EXPECT_EQ(U32At(a, 57), 18u);
    EXPECT_EQ(U32At(a, 61), 5u);
    // Trailer: magic and the distance back to the header.
    ASSERT_EQ(a.size(), 23u + 68u + 8u);
    EXPECT_EQ(std::string(a.end() - 8, a.end() - 4), "vQMR");
    // The distance counts the whole archive with the trailer included (99 here), so the header
    // sits at the buffer's end minus this value.
    EXPECT_EQ(U32At(a, a.size() - 4), a.size());
}

TEST(ArchiveFormat, ParsesBehindAProgramAndRoundTrips) {
    const std::vector<FileData> files = {
        {"CARDS\\KA.BMP", B("one")}, {"Empty", {}}, {"x", B("three")}};
    const auto archive = ArchiveWrite(files);
    ASSERT_TRUE(archive);
    Bytes exe =
        B("\x7f"
          "ELF pretend program image");
    const std::size_t programSize = exe.size();
    exe.insert(exe.end(), archive->begin(), archive->end());
    const auto parsed = ArchiveParse(exe);
    ASSERT_TRUE(parsed);
    // start is the header's offset in the buffer, which here is the program's size; entry offsets
    // are counted from it, so the round trip works behind any prefix.
    EXPECT_EQ(parsed->start, programSize);
    ASSERT_EQ(parsed->entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(parsed->entries[i].name, files[i].name);
        const auto bytes = ArchiveEntryBytes(exe, *parsed, parsed->entries[i]);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), files[i].bytes);
    }
}

TEST(ArchiveFormat, RefusesNamesItCannotStore) {
    EXPECT_FALSE(ArchiveWrite(std::vector<FileData>{{"", B("a")}}));
    EXPECT_FALSE(ArchiveWrite(std::vector<FileData>{{std::string("a\0b", 3), B("a")}}));
    // An empty list still produces an archive. An empty name, or one with a NUL inside, is refused
    // because names are stored NUL-ended.
    EXPECT_TRUE(ArchiveWrite(std::vector<FileData>{}));
}

// Each case damages one field of a valid two-file archive; the parse must fail, not misread.
TEST(ArchiveFormat, FailsCleanlyOnDamagedFields) {
    const auto good = ArchiveWrite(std::vector<FileData>{{"a.bmp", B("12345")}, {"b", B("6")}});
    ASSERT_TRUE(good);
    ASSERT_TRUE(ArchiveParse(*good));
    const std::size_t end = good->size();
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Offsets in the good archive: the data is 6 bytes, so the directory starts at 21. The first
    // entry's length is at 21, its offset at 25, its size at 29 and its name at 42, so byte 47 is
    // the NUL after "a.bmp". Bytes 10 and 14 are the top bytes of the directory offset and size,
    // and end - 1 is the top byte of the trailer distance.
    const Case cases[] = {
        {"trailer magic", end - 8, 'X'},
        {"distance beyond the file", end - 1, 0x7F},
        {"distance too small", end - 4, 3},
        {"header magic", 0, 'X'},
        {"directory offset past the data", 10, 0x10},
        {"directory size past the data", 14, 0x10},
        {"entry length zero", 21, 0},
        {"entry length past the directory", 21, 200},
        {"entry offset into the header", 25, 3},
        {"entry size past the data", 29, 100},
        {"name without its NUL", 21 + 21 + 5, 'x'},
    };
    for (const Case& c : cases) {
        Bytes bad = *good;
        bad[c.at] = c.value;
        EXPECT_FALSE(ArchiveParse(bad)) << c.what;
    }
    EXPECT_FALSE(ArchiveParse(Bytes(good->begin(), good->begin() + 10)));
    EXPECT_FALSE(ArchiveParse(Bytes{}));
}

TEST(ArchiveFormat, NameSafety) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Back.bmp", true},  {"CARDS\\KA.BMP", true},     {"System/Mouse.TGA", true},
        {"..\\evil", false}, {"CARDS\\..\\..\\x", false}, {"a/../b", false},
        {"\\abs", false},    {"/etc/passwd", false},      {"C:\\x", false},
        {"a\\\\b", false},   {"a\\.\\b", false},          {"dir\\", false},
        {"", false},         {"bad\x01name", false},      {"..", false},
        {"...", true},
    };
    // As the table shows, both slash and backslash separate parts. A leading separator, a drive
    // form such as C:, an empty, "." or ".." part, a trailing separator or a control byte makes a
    // name unsafe, while "..." is an ordinary name.
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveNameSafe(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace dh::archive
