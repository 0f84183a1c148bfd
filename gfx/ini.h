// Settings texts of the window toolkit ("VarEdi.INI" and the skins it names).
//
// The texts are hand-written: lines end in CR LF or LF (the last one may end without either),
// blanks (spaces, tabs, stray CRs) around names and values carry no meaning, a line whose first
// non-blank character is ';' is a comment, "[Name]" starts a section and "Key=Value" sets a value
// in the current section. Keys before the first heading belong to the section "". Section and key
// names compare without regard to ASCII case; the first occurrence of a key in a section wins, also
// when the section heading appears more than once. A value runs from after the first '=' to the end
// of the line, so it may itself contain '='. A heading without its ']' opens a section that no name
// matches, so the keys under it are not taken for the previous section's.
//
// The texts may come from files a user replaced, so every byte sequence parses to a clean result:
// nothing is read outside the given text and nothing is allocated. Results point into the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dh {

// The trimmed value of `key` in `section`; nothing when the key is absent.
std::optional<std::string_view> IniValue(std::string_view text, std::string_view section,
                                         std::string_view key);

// A colour written "0xRRGGBB" ("0X" too, at least one hex digit) or in plain decimal; nothing
// for any other text (signs, blanks inside, trailing letters) or a value above 0xFFFFFF.
std::optional<uint32_t> IniColourParse(std::string_view value);
std::optional<uint32_t> IniColour(std::string_view text, std::string_view section,
                                  std::string_view key);

// A plain decimal number of at most 0xFFFFFFFF; nothing for any other text.
std::optional<uint32_t> IniNumberParse(std::string_view value);
std::optional<uint32_t> IniNumber(std::string_view text, std::string_view section,
                                  std::string_view key);

}  // namespace dh
