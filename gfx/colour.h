// Colours for a destination depth.
//
// Colours in draw records are in the destination's own packing: a fill on a 16-bit screen takes a
// 5-6-5 value, on a 24- or 32-bit one 0x00RRGGBB, and on an 8-bit one a palette index. Whoever
// writes records for a screen of a depth not known in advance (the table's highlights and
// shadows, dialogs, the title bar) keeps its colours as 0x00RRGGBB and packs them for the depth
// with ColourPack before writing them; the packing itself lives in the destination formats
// (pixel_format.h).
#pragma once

#include <cstdint>

namespace dh {

// 0x00RRGGBB in the packing of `depth`: 15 and 16 bits drop each channel's low bits (0xFF0000 at
// 16 bits is 0xF800), 24 and 32 bits keep the value. At 8 bits a record's colour is a palette
// index and there is nothing to pack: the low byte comes back, as the index it already names, so
// callers drawing on an 8-bit screen pass an index. 0 for a depth that has no format.
uint32_t ColourPack(uint32_t depth, uint32_t rgb);
// The other way: a value in the packing of `depth` as 0x00RRGGBB (low bits left 0), or at 8 bits
// the palette index.
uint32_t ColourUnpack(uint32_t depth, uint32_t value);
// Bytes per pixel at a destination depth (8, 15, 16, 24, 32); 0 for another depth.
uint32_t PixelBytes(uint32_t depth);

}  // namespace dh
