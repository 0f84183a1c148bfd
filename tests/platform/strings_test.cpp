/*
 * Checks the string helpers against their byte-level rules: lengths that count the terminator,
 * concatenation and widening into allocated blocks, a path cut that can be undone, two ways of
 * matching a prefix regardless of case, and a bounded upper-case copy. It also checks conversion
 * between code page 437 and UTF-8, where anything that cannot convert becomes a given replacement
 * code.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437_utf8.h"

namespace dh {
namespace {

TEST(StringsTest, LengthCountsTheTerminator) {
    EXPECT_EQ(StrLength(""), 1u);
    // Nine characters plus the terminator.
    EXPECT_EQ(StrLength("Deckhaven"), 10u);
}

TEST(StringsTest, ConcatMakesOneTerminatedBlock) {
    MemBlock block = StrConcat("CARDS\\", "KA.BMP");
    ASSERT_TRUE(block);
    // 6 + 6 characters and one terminator give 13.
    EXPECT_EQ(block.Size(), 13u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.Data()), "CARDS\\KA.BMP");
    // With the allocation failing, StrConcat returns an empty block.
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
    // Each byte becomes two, low byte first and high byte 0; 0x94 is not sign-extended, and the
    // terminator adds two more: 2 * 2 + 2 = 6.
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
    // UpperPrefix folds only the text, so the lower-case prefix cards fails under it; FoldBoth
    // folds both sides; a prefix longer than the text fails under either rule.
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
    // Five characters and a terminator fill six of the eight bytes, so byte 6 keeps its #.
    ASSERT_TRUE(StrCopyUpper("ab\x81z1", out));
    EXPECT_STREQ(out.data(), "AB\x81Z1");
    EXPECT_EQ(out[6], '#');

    std::array<char, 4> small;
    small.fill('#');
    // abcd needs five bytes, one more than small holds, so nothing at all is written.
    EXPECT_FALSE(StrCopyUpper("abcd", small));
    EXPECT_EQ(std::string(small.data(), 4), "####");
}

// Typed code page 437 text as a UTF-8 file name and back: ASCII (control codes included) as it is,
// the upper half as the characters the font draws for it.
TEST(Cp437Utf8Test, TypedTextBecomesUtf8AndBack) {
    struct Case {
        std::vector<uint8_t> cp437;
        std::string utf8;
    } cases[] = {
        {{'/', 'h', '/', 'S', 'p', 0x84, 'l', 'e', '/'}, "/h/Sp\xC3\xA4le/"},  // ä
        {{0x81, 0x94, 0xE1, 0x9A}, "\xC3\xBC\xC3\xB6\xC3\x9F\xC3\x9C"},        // üößÜ
        {{0xF5, 0xEF}, "\xE2\x8C\xA1\xE2\x88\xA9"},  // what the font draws for § and ´
        {{'a', 0x09, 0x7F}, "a\x09\x7F"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
        EXPECT_EQ(Utf8ToCp437(c.utf8, '?'), c.cp437) << c.utf8;
        EXPECT_TRUE(Utf8Valid(c.utf8));
    }
    // Every code of the upper half comes back as itself.
    for (int code = 0x80; code < 0x100; ++code) {
        const std::vector<uint8_t> one = {static_cast<uint8_t>(code)};
        // Each upper-half code becomes one UTF-8 character that converts back to the same code.
        EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one), '?'), one) << code;
        EXPECT_EQ(Utf8CharacterCount(Cp437ToUtf8(one)), 1u);
    }
}

TEST(Cp437Utf8Test, WhatCodePage437LacksOrIsNoUtf8BecomesTheMissingCode) {
    struct Case {
        std::string utf8;
        std::vector<uint8_t> cp437;
        bool valid;
    } cases[] = {
        {"Jos\xC3\xA9", {'J', 'o', 's', 0x82}, true},  // é is there
        {"Łódź", {0x7F, 0xA2, 'd', 0x7F}, true},       // Ł and ź are not
        {"\xE2\x82\xAC", {0x7F}, true},                // €
        {"\xF0\x9F\x82\xA1", {0x7F}, true},            // a playing card, four bytes
        {"a\x84z", {'a', 0x7F, 'z'}, false},           // code page 437 taken as UTF-8
        {"\xC3", {0x7F}, false},                       // cut short
        {"\xC0\xAF", {0x7F, 0x7F}, false},             // an overlong "/"
        {"\xED\xA0\x80", {0x7F, 0x7F, 0x7F}, false},   // a surrogate
    };
    // A valid character that code page 437 lacks, however many bytes long, gives one replacement;
    // bytes that are not valid UTF-8 give one replacement each, as the overlong and surrogate
    // cases show.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp437(c.utf8, 0x7F), c.cp437) << c.utf8;
        EXPECT_EQ(Utf8Valid(c.utf8), c.valid) << c.utf8;
    }
}

}  // namespace
}  // namespace dh
