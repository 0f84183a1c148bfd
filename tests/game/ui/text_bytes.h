// Texts of the tests as the byte spans the presentation takes, and its code page 437 bytes back as
// strings for comparisons and failure messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/text_lines.h"

namespace dh::test {

inline std::span<const uint8_t> TextSpan(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline std::string Str(TextBytes text) {
    return std::string(text.begin(), text.end());
}

}  // namespace dh::test
