// Texts in code page 437, written as UTF-8 in the source.
//
// Every text the game shows is a string of code page 437 bytes, because its fonts have 256 glyphs
// in that order. Writing those bytes as escapes would make the German texts unreadable, so texts
// are written as ordinary UTF-8 literals and converted once, at compile time:
//
//   inline constexpr auto kText = Cp437("Zug rückgängig machen (");
//
// gives a std::array of exactly the text's characters (no terminator), with ü as 0x81 and ä as
// 0x84. A character that code page 437 lacks, or broken UTF-8, stops the compilation, so a typo
// cannot reach the screen as a wrong glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace dh {

namespace cp437_detail {

// Throwing in a constant evaluation is what turns a bad text into a compile error.
consteval void Require(bool ok, const char* why) {
    if (!ok) throw why;
}

// Decodes the character at `at` and moves `at` behind it.
consteval char32_t Decode(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80) return lead;
    std::size_t follow = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        follow = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        follow = 2;
        code = lead & 0x0F;
    } else {
        Require(false, "unsupported UTF-8 sequence");
    }
    for (std::size_t i = 0; i < follow; ++i) {
        Require(at < utf8.size(), "truncated UTF-8 sequence");
        const auto next = static_cast<unsigned char>(utf8[at++]);
        Require((next & 0xC0) == 0x80, "broken UTF-8 sequence");
        code = code << 6 | (next & 0x3F);
    }
    return code;
}

// ASCII stands for itself; every other character is looked up in the one code page table that
// the fonts are made from.
consteval uint8_t Encode(char32_t code) {
    if (code < 0x80) return static_cast<uint8_t>(code);
    for (std::size_t i = 1; i < kCp437ToUnicode.size(); ++i) {
        if (kCp437ToUnicode[i] == code) return static_cast<uint8_t>(i);
    }
    Require(false, "character missing from code page 437");
    return 0;
}

consteval std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count)
        Decode(utf8, at);
    return count;
}

template <std::size_t N>
struct Literal {
    char chars[N];
    consteval Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    consteval std::string_view View() const { return {chars, N - 1}; }
};

}  // namespace cp437_detail

// The code page 437 bytes of a UTF-8 literal, without terminator.
template <cp437_detail::Literal text>
consteval auto Cp437() {
    constexpr std::string_view utf8 = text.View();
    std::array<uint8_t, cp437_detail::CharacterCount(utf8)> bytes{};
    std::size_t at = 0;
    for (uint8_t& byte : bytes)
        byte = cp437_detail::Encode(cp437_detail::Decode(utf8, at));
    return bytes;
}

}  // namespace dh
