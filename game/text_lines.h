// Texts of several lines, converted to code page 437 at compile time.
//
// Two shapes of text leave this file, both built from one UTF-8 literal per line:
//
//   Cp437Message<"Achtung", "", "Text">()  ->  "Achtung\r\rText\0"
//   Cp437Lines<"Ziel:", "", "Text">()      ->  the bytes "Ziel:Text" and where each line starts
//
// A message is what a message box draws: lines broken by a carriage return (0x0D), closed by a
// zero byte. An empty last literal gives a carriage return at the end, which the box draws as an
// empty last line. A line list is what a menu flyout shows: one entry per line, each entry's text
// without terminator (its length is the line's), an empty line being a separator.
//
// As with Cp437<"...">, a character that code page 437 lacks stops the compilation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/cp437.h"

namespace dh {

// A text as the fonts draw it: code page 437 bytes.
using TextBytes = std::span<const uint8_t>;

// The lines of a line list: all characters back to back, and where each line starts (one more
// start than lines, the last being the end).
template <std::size_t Bytes, std::size_t Lines>
struct TextLines {
    std::array<uint8_t, Bytes> bytes{};
    std::array<uint32_t, Lines + 1> starts{};
};

// A line list seen without its sizes.
class LinesView {
  public:
    constexpr LinesView() = default;
    template <std::size_t Bytes, std::size_t Lines>
    constexpr LinesView(const TextLines<Bytes, Lines>& lines)  // NOLINT: a view, like std::span
        : bytes_(lines.bytes), starts_(lines.starts) {}

    constexpr std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // Line `i` without terminator; empty when there is no such line.
    constexpr TextBytes Line(std::size_t i) const {
        if (i >= Count()) return {};
        return bytes_.subspan(starts_[i], starts_[i + 1] - starts_[i]);
    }

  private:
    TextBytes bytes_;
    std::span<const uint32_t> starts_;
};

template <cp437_detail::Literal... lines>
consteval auto Cp437Lines() {
    constexpr std::size_t total = (Cp437<lines>().size() + ... + 0);
    TextLines<total, sizeof...(lines)> out{};
    std::size_t at = 0;
    std::size_t line = 0;
    const auto append = [&](const auto& converted) {
        out.starts[line++] = static_cast<uint32_t>(at);
        for (const uint8_t byte : converted)
            out.bytes[at++] = byte;
    };
    (append(Cp437<lines>()), ...);
    out.starts[line] = static_cast<uint32_t>(at);
    return out;
}

// The lines joined by carriage returns, with the closing zero byte.
template <cp437_detail::Literal first, cp437_detail::Literal... rest>
consteval auto Cp437Message() {
    constexpr auto lines = Cp437Lines<first, rest...>();
    constexpr std::size_t lineCount = lines.starts.size() - 1;
    // Every line but the last is followed by a carriage return, the last by the zero.
    std::array<uint8_t, lines.bytes.size() + lineCount> out{};
    std::size_t at = 0;
    for (std::size_t line = 0; line < lineCount; ++line) {
        for (uint32_t i = lines.starts[line]; i < lines.starts[line + 1]; ++i)
            out[at++] = lines.bytes[i];
        out[at++] = line + 1 < lineCount ? uint8_t{0x0D} : uint8_t{0x00};
    }
    return out;
}

}  // namespace dh
