// Little- and big-endian numbers in byte buffers. Every external byte format (the attached archive,
// image and font files, the settings file) is read and written through these, never by copying a
// struct, so that layout and byte order are stated where the format is handled.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dh {

constexpr uint16_t ReadU16Le(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
constexpr uint32_t ReadU32Le(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
constexpr uint32_t ReadU32Be(std::span<const uint8_t> bytes, size_t at) {
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}
constexpr void WriteU16Le(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
constexpr void WriteU32Le(std::span<uint8_t> bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    bytes[at + 2] = static_cast<uint8_t>(value >> 16);
    bytes[at + 3] = static_cast<uint8_t>(value >> 24);
}

// A zero-padded field's text (a name in a fixed-size slot): its bytes up to the first zero, or
// all of them when the field is full.
constexpr std::span<const uint8_t> BytesBeforeZero(std::span<const uint8_t> field) {
    size_t length = 0;
    while (length < field.size() && field[length] != 0)
        ++length;
    return field.first(length);
}

// The plain sum of a file's bytes, modulo 2^32: the check sum of our own small files (statistics,
// saved game), which catches a truncated or hand-edited file.
constexpr uint32_t ByteSum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (const uint8_t b : bytes)
        sum += b;
    return sum;
}

// Appending forms, for writers that build a whole file in a growing buffer.
inline void AppendU16Le(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void AppendU32Le(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
// The bytes of a text (a magic, a chunk tag), without a terminator.
inline void AppendText(std::vector<uint8_t>& out, std::string_view text) {
    for (char c : text)
        out.push_back(static_cast<uint8_t>(c));
}

}  // namespace dh
