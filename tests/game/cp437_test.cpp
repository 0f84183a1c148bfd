// The game's texts and the glyphs of its fonts come from one code page table: every letter of the
// German texts must come out as the code whose glyph shows it.
#include "game/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "platform/cp437.h"

namespace dh {
namespace {

TEST(Cp437Test, GermanLettersComeOutAsTheCodesOfTheirGlyphs) {
    // Every special letter of the German texts, and the signs they use besides ASCII.
    constexpr auto bytes = Cp437<"äöüÄÖÜß°">();
    constexpr std::array<uint8_t, 8> expected = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0xF8};
    EXPECT_EQ(bytes, expected);
    const char32_t letters[] = {U'ä', U'ö', U'ü', U'Ä', U'Ö', U'Ü', U'ß', U'°'};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(kCp437ToUnicode[expected[i]], letters[i]) << i;
    static_assert(Cp437<"Zurück">()[3] == 0x81 && Cp437<"möglich">()[1] == 0x94);
}

TEST(Cp437Test, EveryCodeShowsADifferentCharacter) {
    // Encoding looks a character up in the table, so two codes with one character would make one
    // of them unreachable; ASCII must stand for itself.
    std::set<char32_t> seen;
    for (uint32_t code = 1; code < 256; ++code) {
        EXPECT_TRUE(seen.insert(kCp437ToUnicode[code]).second) << "code " << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(kCp437ToUnicode[code], code);
        }
    }
}

}  // namespace
}  // namespace dh
