// Code page 437 text as file names, and file names as code page 437 text.
//
// What the player types and what the fonts draw is code page 437; file names on this platform are
// UTF-8, and so are the desktop entries that name them. A destination typed as "Spiele" with an
// umlaut must become a folder whose name a file manager shows with that umlaut, not one with the
// raw byte 0x84 in it, which no desktop reads as text. ASCII (control codes included) stands for
// itself both ways, so that a check for control characters still sees them; the upper half goes
// through the one table the fonts are drawn from, so the folder gets exactly the characters the
// player saw on the line.
//
// The way back is for showing a name that came from the system (the player's data folder) on the
// dialog's line. A character code page 437 lacks, or a byte that is not UTF-8, has no glyph that
// would stand for it; it is shown as the code the caller names, so that the line never quietly
// names some other folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The UTF-8 form of code page 437 bytes.
std::string Cp437ToUtf8(std::span<const uint8_t> text);

// The code page 437 form of UTF-8 text; each character the code page lacks, and each byte of a
// broken sequence, becomes `missing`.
std::vector<uint8_t> Utf8ToCp437(std::string_view text, uint8_t missing);

// True when the text is well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF).
bool Utf8Valid(std::string_view text);

// The number of characters of well-formed UTF-8 text (the bytes that start a character).
size_t Utf8CharacterCount(std::string_view text);

}  // namespace dh
