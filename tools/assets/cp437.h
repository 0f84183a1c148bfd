// Code page 437, the character set of every text the game draws: which Unicode character each of
// the 256 codes shows, so that glyphs can be taken from Unicode-indexed font sources.
#pragma once

#include <array>

namespace dh::assets {

extern const std::array<char32_t, 256> kCp437ToUnicode;

}  // namespace dh::assets
