#include "platform/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace dh {
namespace {

TEST(StringsTest, LengthCountsTheTerminator) {
    EXPECT_EQ(StrLength(""), 1u);
    EXPECT_EQ(StrLength("Deckhaven"), 10u);
}

TEST(StringsTest, ConcatMakesOneTerminatedBlock) {
    MemBlock block = StrConcat("CARDS\\", "KA.BMP");
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 13u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.Data()), "CARDS\\KA.BMP");
    MemFailNextAllocations(1);
    EXPECT_FALSE(StrConcat("a", "b"));
}

TEST(StringsTest, PathCutAfterDirKeepsSeparatorAndCanBeUndone) {
    struct Case {
        const char* path;
        const char* cut;
        size_t position;
    };
    for (const Case& c :
         {Case{"C:\\Games\\Deckhaven.exe", "C:\\Games\\", 9},
          Case{"cards/x/Deckhaven.SHC", "cards/x/", 8}, Case{"Deckhaven.exe", "", 0},
          Case{"dir\\", "dir\\", 4}, Case{"", "", 0}}) {
        std::array<char, 64> path{};
        std::strcpy(path.data(), c.path);
        const PathCut result = PathCutAfterDir(path.data());
        EXPECT_STREQ(path.data(), c.cut) << c.path;
        EXPECT_EQ(result.position - path.data(), static_cast<ptrdiff_t>(c.position)) << c.path;
        *result.position = result.saved;
        EXPECT_STREQ(path.data(), c.path);
    }
}

TEST(StringsTest, WidenZeroExtendsEveryByteWithTerminator) {
    MemBlock wide = StrWiden("A\x94");
    ASSERT_TRUE(wide);
    const std::array<uint8_t, 6> expected{'A', 0, 0x94, 0, 0, 0};
    ASSERT_EQ(wide.Size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wide.Data()));
}

TEST(StringsTest, StartsWithUnderBothCaseRules) {
    struct Case {
        const char* text;
        const char* prefix;
        bool upperPrefix;
        bool foldBoth;
    };
    for (const Case& c :
         {Case{"cards\\ka.bmp", "CARDS", true, true}, Case{"CARDS\\KA.BMP", "cards", false, true},
          Case{"Cards", "CARDS", true, true}, Case{"CARD", "CARDS", false, false},
          Case{"anything", "", true, true}, Case{"", "", true, true},
          Case{"\x94x", "\x94", true, true},  // only a-z fold
          Case{"back.bmp", "BACK.BMP", true, true}}) {
        EXPECT_EQ(StrStartsWith(c.text, c.prefix, CaseRule::UpperPrefix), c.upperPrefix)
            << c.text << " / " << c.prefix;
        EXPECT_EQ(StrStartsWith(c.text, c.prefix, CaseRule::FoldBoth), c.foldBoth)
            << c.text << " / " << c.prefix;
    }
}

TEST(StringsTest, CopyUpperFoldsAsciiOnlyAndRefusesWhatDoesNotFit) {
    std::array<char, 8> out;
    out.fill('#');
    ASSERT_TRUE(StrCopyUpper("ab\x81z1", out));
    EXPECT_STREQ(out.data(), "AB\x81Z1");
    EXPECT_EQ(out[6], '#');

    std::array<char, 4> small;
    small.fill('#');
    EXPECT_FALSE(StrCopyUpper("abcd", small));
    EXPECT_EQ(std::string(small.data(), 4), "####");
}

}  // namespace
}  // namespace dh
