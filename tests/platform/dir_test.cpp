// Directory listings, their sort and file copies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

// Each test runs in a scratch folder from ScratchFolder, where WriteText and ReadText take slash
// paths while the code under test is given backslash patterns.
class DirTest : public testing::ScratchFolder {
  protected:
    // Returns the names in the order the listing holds them, so a test can check a sort by
    // comparing whole vectors.
    static std::vector<std::string> Names(FindListing& listing) {
        std::vector<std::string> names;
        for (const FindRecord& record : listing.Records())
            names.emplace_back(record.name);
        return names;
    }
};

TEST_F(DirTest, PatternsMatchTheLastComponentInAnyCase) {
    WriteText("Cards/Deckhaven.SHC", "12345");
    WriteText("Cards/other.shc", "1");
    WriteText("Cards/readme.txt", "");
    WriteText("Cards/Sub/deep.shc", "");
    struct Case {
        const char* pattern;
        uint32_t mask;
        uint32_t expected;
    } cases[] = {
        {"CARDS\\*.shc", 0x20, 2},         {"cards\\*.SHC", 0x30, 2}, {"Cards\\*.*", 0x20, 3},
        {"Cards\\*.*", 0x10, 1},           {"Cards\\*", 0x30, 4},     {"Cards\\?????.shc", 0x20, 1},
        {"Cards\\deckhaven.shc", 0x20, 1}, {"Cards\\", 0x30, 0},      {"Missing\\*.*", 0x30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirCount(c.pattern, c.mask), c.expected) << c.pattern;
}

TEST_F(DirTest, RecordsCarryAttributesSizeAndTime) {
    WriteText("Set/Big.rkp", std::string(70000, 'b'));
    WriteText("Set/ro.rkp", "r");
    // Makes the file read-only, so the test can check the attributes it is reported with.
    chmod("Set/ro.rkp", 0444);
    auto listing = DirList("set\\*.rkp", 0x20, kSortNameAscending);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->Count(), 2u);
    const FindRecord& big = listing->Records()[0];
    EXPECT_STREQ(big.name, "Big.rkp");
    EXPECT_EQ(big.size, 70000u);
    EXPECT_EQ(big.attributes, 0x20u);
    EXPECT_GT(big.lastWriteTime, 116444736000000000ull);  // after 1970
    // A read-only file (attributes exactly 0x01) counts as an ordinary file.
    EXPECT_STREQ(listing->Records()[1].name, "ro.rkp");
    EXPECT_EQ(listing->Records()[1].attributes, 0x20u);
    // Since the read-only file is reported as 0x20, a mask of 0x01 alone finds nothing and the
    // listing fails.
    EXPECT_FALSE(DirList("set\\*.rkp", 0x01, kSortNone));
    // The record layout stays the listing format's: 8-byte sizes read as one number.
    EXPECT_EQ(offsetof(FindRecord, name) - offsetof(FindRecord, size), 16u);
}

// A pattern whose only matches are folders makes the listing fail under the file mask, but succeed
// under the folder mask.
TEST_F(DirTest, FolderOnlyPatternUnderArchiveMaskFails) {
    std::filesystem::create_directories("Only/Sub1");
    std::filesystem::create_directories("Only/Sub2");
    EXPECT_FALSE(DirList("Only\\*", 0x20, kSortNone));
    auto folders = DirList("Only\\*", 0x10, kSortNameDescending);
    ASSERT_TRUE(folders);
    EXPECT_EQ(Names(*folders), (std::vector<std::string>{"Sub2", "Sub1"}));
}

// Names beginning with two dots are dropped, while a single leading dot is kept.
TEST_F(DirTest, DotNamesAreSkipped) {
    WriteText("D/..hidden", "");
    WriteText("D/.single", "");
    auto listing = DirList("D\\*", 0x30, kSortNameAscending);
    ASSERT_TRUE(listing);
    EXPECT_EQ(Names(*listing), (std::vector<std::string>{".single"}));
}

// Zeroes the record first, so fields left unset compare as zero; the name must fit the record's
// name array.
FindRecord Record(const char* name, uint64_t size = 0, uint64_t time = 0) {
    FindRecord record{};
    std::strcpy(record.name, name);
    record.size = size;
    record.lastWriteTime = time;
    return record;
}

// "B" and "b" compare equal, and the expected result has them swapped (size 2 ahead of size 1),
// which shows the sort is not stable.
TEST(DirSortTest, ExchangeSortDoesNotKeepEqualKeysInOrder) {
    std::vector<FindRecord> records = {Record("B", 1), Record("b", 2), Record("A", 3)};
    DirSort(records, kSortNameAscending);
    EXPECT_STREQ(records[0].name, "A");
    EXPECT_EQ(records[1].size, 2u);  // B2 before B1
    EXPECT_EQ(records[2].size, 1u);
}

// Sizes 30, 10 and 20 with times 2, 3 and 1 give each key a distinct order. "alph" sorts before
// "Alpha" as a shorter prefix. An unknown key (7), like kSortNone, leaves the input order as it
// was.
TEST(DirSortTest, KeysOrderByNameTimeAndSize) {
    const std::vector<FindRecord> base = {Record("beta", 30, 2), Record("Alpha", 10, 3),
                                          Record("alph", 20, 1)};
    struct Case {
        uint32_t key;
        std::vector<std::string> expected;
    } cases[] = {
        {kSortNone, {"beta", "Alpha", "alph"}},
        {kSortNameAscending, {"alph", "Alpha", "beta"}},
        {kSortNameDescending, {"beta", "Alpha", "alph"}},
        {kSortTimeAscending, {"alph", "beta", "Alpha"}},
        {kSortTimeDescending, {"Alpha", "beta", "alph"}},
        {kSortSizeAscending, {"Alpha", "alph", "beta"}},
        {kSortSizeDescending, {"beta", "alph", "Alpha"}},
        {7, {"beta", "Alpha", "alph"}},
    };
    for (const Case& c : cases) {
        auto records = base;
        DirSort(records, c.key);
        std::vector<std::string> names;
        for (const auto& r : records)
            names.emplace_back(r.name);
        EXPECT_EQ(names, c.expected) << "key " << c.key;
    }
}

// Bytes past the 160th are ignored, so names that first differ at byte 161 are equal. A name of
// 159 bytes still sorts before one of 160.
TEST(DirSortTest, NamesCompareOnTheirFirst160Bytes) {
    const std::string common(160, 'n');
    EXPECT_EQ(FindNameCompare((common + "a").c_str(), (common + "b").c_str()), 0);
    EXPECT_LT(FindNameCompare(std::string(159, 'n').c_str(), common.c_str()), 0);
    EXPECT_EQ(FindNameCompare("ABC", "abc"), 0);
    EXPECT_LT(FindNameCompare("ab", "abc"), 0);
    EXPECT_GT(FindNameCompare("_", "A"), 0);  // '_' (0x5F) after 'A' once 'a' folds to 'A'
}

// Holds the arguments of one progress callback; the defaulted == lets a whole list of calls be
// compared at once.
struct ProgressCall {
    uint32_t done;
    uint32_t total;
    std::string source;
    bool operator==(const ProgressCall&) const = default;
};

using testing::RecordingLog;

// The 153600-byte file gives a 0/0 call before any data, one call at each 64 KiB mark (65536,
// 131072), and a final call at the total. The i % 251 pattern makes misplaced blocks show up in
// the content check, and the log holds only the destination name.
TEST_F(DirTest, CopyReportsEvery64KiBStep) {
    std::string data(150 * 1024, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    WriteText("src/big.bin", data);
    std::vector<ProgressCall> calls;
    RecordingLog log;
    ASSERT_TRUE(FileCopy(
        "SRC\\big.bin", "dst\\copy.bin",
        [&](uint32_t done, uint32_t total, const char* source) {
            calls.push_back({done, total, source});
        },
        &log));
    const uint32_t total = 150 * 1024;
    EXPECT_EQ(calls, (std::vector<ProgressCall>{{0, 0, "SRC\\big.bin"},
                                                {65536, total, "SRC\\big.bin"},
                                                {131072, total, "SRC\\big.bin"},
                                                {total, total, "SRC\\big.bin"}}));
    EXPECT_EQ(ReadText("dst/copy.bin"), data);
    EXPECT_EQ(log.names, (std::vector<std::string>{"dst\\copy.bin"}));
}

// Matching ignores case, so b.SHC is copied, while the folder named folder.shc is left out. A
// destination of *.* keeps each source name. A pattern with no matches, or a single missing
// source, makes the copy fail.
TEST_F(DirTest, WildcardCopyTakesEveryFileAndSkipsWhatFails) {
    WriteText("CARDS/a.shc", "A");
    WriteText("CARDS/b.SHC", "B");
    WriteText("CARDS/c.txt", "C");
    std::filesystem::create_directories("CARDS/folder.shc");
    WriteText("prog", "#!");
    chmod("prog", 0755);
    RecordingLog log;
    ASSERT_TRUE(FileCopy("cards\\*.shc", "Install\\CARDS\\*.*", nullptr, &log));
    EXPECT_EQ(ReadText("Install/CARDS/a.shc"), "A");
    EXPECT_EQ(ReadText("Install/CARDS/b.SHC"), "B");
    EXPECT_FALSE(std::filesystem::exists("Install/CARDS/c.txt"));
    EXPECT_FALSE(std::filesystem::exists("Install/CARDS/folder.shc"));
    EXPECT_EQ(log.names.size(), 2u);
    EXPECT_FALSE(FileCopy("cards\\*.none", "Install\\", nullptr, nullptr));
    EXPECT_FALSE(FileCopy("cards\\absent.shc", "Install\\x", nullptr, nullptr));
    // The program keeps its run bit when copied.
    ASSERT_TRUE(FileCopy("prog", "Install\\prog", nullptr, nullptr));
    struct stat info {};
    ASSERT_EQ(stat("Install/prog", &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

TEST_F(DirTest, WildcardCopyRefusesPathsThatDoNotFit) {
    const std::string longName(254, 'l');  // "s\\" in front makes 256 bytes
    WriteText("s/" + longName, "x");
    WriteText("s/short", "y");
    // The copy still succeeds as a whole: the 256-byte source path is skipped and the short file
    // is copied.
    ASSERT_TRUE(FileCopy("s\\*", "d\\", nullptr, nullptr));
    EXPECT_TRUE(std::filesystem::exists("d/short"));
    EXPECT_FALSE(std::filesystem::exists("d/" + longName));
}

}  // namespace
}  // namespace dh
