/*
 * Turns Unicode bitmap font sources into code-page-437 fonts of 8 x 16 glyphs. BdfRead and PsfRead
 * each yield a map from Unicode character to glyph. FontFromUnicode picks the 256 code page
 * characters out of such a map, FontFill copies missing codes from another font, FontDerive makes
 * styled variants glyph by glyph, and FontBytes flattens the result into the 4096-byte layout that
 * is written out. Glyph rows are single bytes with bit 7 as the leftmost pixel throughout.
 */
#include "tools/assets/fonts.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace dh::assets {

std::optional<UnicodeFont> BdfRead(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    UnicodeFont font;
    // Used when no FONT_ASCENT line comes before the glyphs; a value read once stays in force for
    // every later glyph.
    int ascent = 12;
    std::string line;
    // Reset to -1 after each BITMAP, so a glyph without its own ENCODING line is dropped instead
    // of being stored under the previous code.
    long encoding = -1;
    int bbxW = 0, bbxH = 0, bbxX = 0, bbxY = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "FONT_ASCENT") {
            words >> ascent;
        } else if (key == "ENCODING") {
            words >> encoding;
        } else if (key == "BBX") {
            words >> bbxW >> bbxH >> bbxX >> bbxY;
        } else if (key == "BITMAP") {
            Glyph glyph{};
            // Row 0 of the cell is `ascent` pixels above the baseline.
            const int top = ascent - (bbxY + bbxH);
            // A glyph that would reach past 8 pixels once shifted, or that has ink outside the 16
            // rows, is left out of the map.
            bool fits = bbxW + bbxX <= 8 && bbxX >= 0;
            for (int r = 0; r < bbxH && std::getline(in, line); ++r) {
                const unsigned long bits = std::stoul(line, nullptr, 16);
                const int hexDigits = static_cast<int>(line.size());
                // Left-align the row's bits into one byte, then shift by the box's x offset.
                const unsigned long leftAligned =
                    hexDigits >= 2 ? bits >> (hexDigits * 4 - 8) : bits << 4;
                const int row = top + r;
                // Blank rows outside the cell are harmless and skipped; only inked ones reject the
                // glyph.
                if (row < 0 || row >= 16) {
                    if (leftAligned != 0) fits = false;
                    continue;
                }
                glyph[static_cast<std::size_t>(row)] =
                    static_cast<std::uint8_t>((leftAligned & 0xFF) >> bbxX);
            }
            // Storing with operator[] means a later glyph with the same encoding replaces an
            // earlier one.
            if (fits && encoding >= 0) font[static_cast<char32_t>(encoding)] = glyph;
            encoding = -1;
        }
    }
    return font;
}

std::optional<UnicodeFont> PsfRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // PSF1 header: two magic bytes, a mode byte, then the glyph height, which must be 16.
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16)
        return std::nullopt;
    const int mode = bytes[2];
    // Mode bit 0 selects 512 glyphs instead of 256; bit 1 says a Unicode table follows the
    // bitmaps, and without it no glyph can be mapped.
    const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
    const std::size_t tableAt = 4 + count * 16;
    if ((mode & 0x02) == 0 || bytes.size() < tableAt) return std::nullopt;
    UnicodeFont font;
    std::size_t at = tableAt;
    // The table gives, for each glyph in order, little-endian 16-bit code points ended by 0xFFFF;
    // 0xFFFE starts that glyph's sequences, which run to the terminator.
    for (std::size_t g = 0; g < count && at + 1 < bytes.size(); ++g) {
        bool inSequence = false;
        while (at + 1 < bytes.size()) {
            const unsigned v = bytes[at] | bytes[at + 1] << 8;
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) inSequence = true;
            if (inSequence) continue;  // combining sequences are not single characters
            Glyph glyph{};
            for (int r = 0; r < 16; ++r)
                glyph[static_cast<std::size_t>(r)] =
                    bytes[4 + g * 16 + static_cast<std::size_t>(r)];
            // emplace keeps the first glyph seen when several glyphs list the same code point.
            font.emplace(static_cast<char32_t>(v), glyph);
        }
    }
    return font;
}

Font FontFromUnicode(const UnicodeFont& source) {
    Font font;
    for (int code = 0; code < 256; ++code) {
        // Codes whose character the source lacks keep present false so FontFill can supply them
        // later.
        const char32_t u = kCp437ToUnicode[static_cast<std::size_t>(code)];
        if (auto it = source.find(u); it != source.end()) {
            font.glyphs[static_cast<std::size_t>(code)] = it->second;
            font.present[static_cast<std::size_t>(code)] = true;
        }
    }
    // Code 0 ends a text and 0xFF is the no-break space: both blank by nature.
    font.glyphs[0] = {};
    // Code 0 is always present and blank, whatever the source holds; FontDerive also leaves it
    // untouched.
    font.present[0] = true;
    return font;
}

void FontFill(Font& font, const Font& fallback) {
    for (std::size_t c = 0; c < 256; ++c) {
        // Only absent codes are taken, so a font's own glyphs always win, and a second fill call
        // only covers what the first left open.
        if (!font.present[c] && fallback.present[c]) {
            font.glyphs[c] = fallback.glyphs[c];
            font.present[c] = true;
        }
    }
}

namespace {

bool Bit(const Glyph& g, int x, int y) {
    // Coordinates outside the 8 x 16 cell read as blank, which lets the neighbour tests run off
    // the edges.
    if (x < 0 || x > 7 || y < 0 || y > 15) return false;
    return (g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
}

// Box-drawing and block codes must keep touching their neighbours: derived styles leave them alone.
bool KeepsShape(std::size_t code) {
    return code >= 0xB0 && code <= 0xDF;
}

}  // namespace

Font FontDerive(const Font& font, Derive style) {
    Font out = font;
    // Starting at 1 keeps code 0 blank; `out` is a copy, so skipped glyphs keep their shapes and
    // Bold ORs onto the original rows.
    for (std::size_t c = 1; c < 256; ++c) {
        if (KeepsShape(c)) continue;
        const Glyph& g = font.glyphs[c];
        Glyph& o = out.glyphs[c];
        switch (style) {
            case Derive::Slant:
                // Rows above the baseline move right by one pixel per four rows.
                for (int y = 0; y < 16; ++y) {
                    // Integer division gives shift 3 for row 0, 2 for rows 1 to 4, 1 for rows 5 to
                    // 8 and 0 from row 9 down; pixels pushed past bit 0 are lost.
                    const int shift = (12 - y) / 4;
                    o[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(
                        shift >= 0 ? g[static_cast<std::size_t>(y)] >> shift
                                   : g[static_cast<std::size_t>(y)] << -shift);
                }
                break;
            case Derive::Bold:
                // Each ink pixel also inks the pixel to its right; anything spilling past the
                // rightmost column is dropped.
                for (int y = 0; y < 16; ++y)
                    o[static_cast<std::size_t>(y)] |=
                        static_cast<std::uint8_t>(g[static_cast<std::size_t>(y)] >> 1);
                break;
            case Derive::Hollow: {
                // Thicken, then keep the rim: letters become outlines.
                Glyph thick{};
                for (int y = 0; y < 16; ++y) {
                    const std::uint8_t row = g[static_cast<std::size_t>(y)];
                    thick[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(row | row >> 1);
                }
                for (int y = 0; y < 16; ++y) {
                    std::uint8_t row = 0;
                    for (int x = 0; x < 8; ++x) {
                        if (!Bit(thick, x, y)) continue;
                        // A pixel stays ink only when one of its four neighbours is blank or off
                        // the cell, so pixels on the cell's edge always count as rim.
                        const bool inner = Bit(thick, x - 1, y) && Bit(thick, x + 1, y) &&
                                           Bit(thick, x, y - 1) && Bit(thick, x, y + 1);
                        if (!inner) row |= static_cast<std::uint8_t>(0x80 >> x);
                    }
                    o[static_cast<std::size_t>(y)] = row;
                }
                break;
            }
            case Derive::Shadow:
                // A dotted shadow one pixel right and down.
                for (int y = 0; y < 16; ++y) {
                    std::uint8_t shade =
                        y > 0 ? static_cast<std::uint8_t>(g[static_cast<std::size_t>(y - 1)] >> 1)
                              : 0;
                    // Masks 0xAA and 0x55 alternate by row, making the shade a checkerboard; the
                    // glyph is ORed over it, so no ink is ever removed.
                    shade &= (y % 2 == 0) ? 0xAA : 0x55;
                    o[static_cast<std::size_t>(y)] =
                        static_cast<std::uint8_t>(g[static_cast<std::size_t>(y)] | shade);
                }
                break;
            case Derive::Coarse:
                // Half resolution: each 2 x 2 block is ink when any of its pixels was.
                for (int y = 0; y < 16; y += 2) {
                    std::uint8_t row = 0;
                    for (int x = 0; x < 8; x += 2) {
                        if (Bit(g, x, y) || Bit(g, x + 1, y) || Bit(g, x, y + 1) ||
                            Bit(g, x + 1, y + 1)) {
                            // 0xC0 >> x sets both pixels of the pair, for example x = 2 gives
                            // 0x30.
                            row |= static_cast<std::uint8_t>(0xC0 >> x);
                        }
                    }
                    o[static_cast<std::size_t>(y)] = row;
                    o[static_cast<std::size_t>(y + 1)] = row;
                }
                break;
        }
    }
    return out;
}

std::array<std::uint8_t, 4096> FontBytes(const Font& font) {
    std::array<std::uint8_t, 4096> out{};
    // Glyph c occupies bytes 16c to 16c + 15, so code 0x41 starts at byte 1040.
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t r = 0; r < 16; ++r)
            out[c * 16 + r] = font.glyphs[c][r];
    }
    return out;
}

}  // namespace dh::assets
