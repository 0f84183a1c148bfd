// The game's bitmap fonts: 256 glyphs of 8 x 16 pixels in code-page-437 order, 16 bytes a glyph,
// one byte a row, bit 7 the leftmost pixel. They are converted from permissively licensed Unicode
// bitmap fonts (BDF text made from the PCF files, and PSF1 console fonts with their Unicode
// tables): each code's Unicode character is looked up in the source, then in a fallback source, so
// every font covers all 256 codes. A few styles are derived from the sources (slant, bold, hollow,
// shadow, coarse) so that thirteen distinct fonts need only five source files.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace dh::assets {

using Glyph = std::array<std::uint8_t, 16>;
using UnicodeFont = std::map<char32_t, Glyph>;

struct Font {
    std::array<Glyph, 256> glyphs{};
    std::array<bool, 256> present{};
};

// Reads an 8-pixel-wide BDF font of 16-pixel cell height (glyphs placed by the font's ascent).
std::optional<UnicodeFont> BdfRead(const std::string& path);
// Reads an uncompressed PSF1 font of 8 x 16 glyphs with its Unicode table.
std::optional<UnicodeFont> PsfRead(const std::string& path);

// Maps each code page 437 code to the source's glyph; codes the source lacks stay absent.
Font FontFromUnicode(const UnicodeFont& source);
// Fills the codes `font` lacks from `fallback`.
void FontFill(Font& font, const Font& fallback);

enum class Derive { Slant, Bold, Hollow, Shadow, Coarse };
Font FontDerive(const Font& font, Derive style);

std::array<std::uint8_t, 4096> FontBytes(const Font& font);

}  // namespace dh::assets
