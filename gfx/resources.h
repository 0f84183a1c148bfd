// The graphics resource table: the standard palette and the bitmap fonts that records name by
// number.
//
// The table holds borrowed pointers: whoever loads the resources (the font loader at start-up,
// or a test) owns the bytes and keeps them alive while records may use them. A slot that was never
// filled is null, and the records that need it draw nothing.
#pragma once

#include <cstdint>

namespace dh {

inline constexpr uint32_t kFontCount = 256;
inline constexpr uint32_t kFontBytes = 4096;  // 256 glyphs of 16 rows, bit 7 leftmost

// 768 bytes of 6-bit red, green, blue; null when no standard palette is loaded.
const uint8_t* GfxStandardPalette();
void GfxStandardPaletteSet(const uint8_t* palette);
// The glyph rows of font `number` (0..255); null when that font is not loaded.
const uint8_t* GfxFont(uint32_t number);
void GfxFontSet(uint32_t number, const uint8_t* glyphs);
// Empties every slot.
void GfxResourcesClear();

}  // namespace dh
