// The number arguments of the command-line tools: a decimal (or 0x hexadecimal) number no
// larger than `limit`; nothing for a missing, empty, negative or trailing-garbage argument.
#pragma once

#include <cstdlib>
#include <optional>

namespace dh::tools {

inline std::optional<unsigned long> NumberArgument(const char* text, unsigned long limit) {
    char* end = nullptr;
    if (text == nullptr || *text == '\0' || *text == '-') return std::nullopt;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (*end != '\0' || value > limit) return std::nullopt;
    return value;
}

}  // namespace dh::tools
