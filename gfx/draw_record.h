// Draw records: the packed drawing commands that DrawList executes.
//
// A draw list is records laid end to end; a record whose length byte is 0 ends it. Records are
// packed and little-endian and are read and written only through the offsets below, never through
// a struct. Every field that holds an address (source pixels, an image object, a text, a font, a
// palette) is a native pointer of 8 bytes; compared with the library's original 32-bit layout each
// such field is 4 bytes longer and the fields behind it move by 4, but no field changes its order
// or meaning.
//
// Common header (every record):
//    0 u16 code      2 u16 flags      4 u8 length
//    5 s16 x         7 s16 y          9 u16 width     11 u16 height
//   13 u16 source x offset           15 u16 source y offset
//   17 main operand (pointer or value, by code)
//
// Flags: bit 0 transparency (source value 0 is not drawn), bit 1 changed (cleared by DrawList),
// bits 2-5 effect mode (0 copy, 1 average, 2 blend, 3 add, 4 subtract), bits 8-15 blend level.
//
// Code  len  fields after the header
//   4   37   17 ptr pixels, 25 u16 format, 27 u16 row length (pixels), 29 ptr palette
//   8   45   17 ptr text, 25 u16 chars per line, 27 u64 font (0..255 number, else glyph address),
//            35 ptr palette, 43 u8 foreground index, 44 u8 background index
//  12   39   17 ptr text, 25 u16 chars per line, 27 u32 unused, 31 ptr palette
//  16   43   17 ptr text, 25 u16 chars per line, 27 u64 font, 35 u32 foreground, 39 u32 background
//  20   31   17 u32 palette index, 21 u16 unused, 23 ptr palette
//  24   21   17 u32 colour (destination packing)
//  28   27   17 u16 gradient length, 19..21 start blue/green/red, 23..25 end blue/green/red
//  32   21   17 u32 colour (averaged with the destination)
//  36   43   17 ptr pixels, 25 u16 format, 27 u16 source width (= row length), 29 u16 source
//            height, 31 u16 target width, 33 u16 target height, 35 ptr palette
//  40   47   as 36, 43 u32 further operand (not used)
//  44   25   17 ptr image object
//  48   29   17 ptr image object, 25 u32 silhouette colour (destination packing)
//  52   29   17 ptr image object, 25 u32 amounts to add (bytes blue, green, red)
//  56   29   17 ptr image object, 25 u32 amounts to subtract
//  60-68 25  17 ptr image object (accepted, drawn as code 44 would)
//  72   33   19 ptr palette, 27 u16 light, 29 u16 dark, 31 u16 interior index
//  76   35   as 72, 33 u16 outer border index
//  80   29   17 u32 light, 21 u32 dark, 25 u32 interior colour
//  84   33   as 80, 29 u32 outer border colour
//  88   29   as 80, pieces averaged with the destination
//  92   33   as 84, pieces averaged
//  96-124    theme elements of the windowing layer: accepted and skipped
//
// Each length is the library's original 32-bit length plus 4 for every address field, which is
// exactly where the last field ends (the gradient keeps its one spare byte at 26). It is both what
// the writer writes and the least a record of that code may have to be drawn.
//
// Frame records (72 to 92) are drawn as up to six fill pieces: for the bordered codes the whole
// area in the border colour first, the area then shrunk by one on every side; then the top edge
// (w x 1) and the left edge (1 x h-2) in the light colour, the interior (w-2 x h-2), the right edge
// (1 x h-1 from the second row) and the bottom edge (w-1 x 1) in the dark colour. The pieces are
// fills of code 20 (72, 76), 24 (80, 84) or 32 (88, 92) with the frame's flags.
//
// Source formats (codes 4, 36, 40; for image records the image's depth gives it): bits per pixel
// minus 1 in the low six bits (0..7 palette indices, 14, 15, 23, 31, 47), bit 6 with 31 = alpha.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace dh {

enum DrawCode : uint16_t {
    kDrawPixels = 4,
    kDrawText = 8,
    kDrawTextSystem = 12,
    kDrawTextColours = 16,
    kDrawFillPalette = 20,
    kDrawFill = 24,
    kDrawGradient = 28,
    kDrawFillAverage = 32,
    kDrawScaled = 36,
    kDrawScaledExtra = 40,
    kDrawImage = 44,
    kDrawSilhouette = 48,
    kDrawBrighten = 52,
    kDrawDarken = 56,
    kDrawImageVariant60 = 60,
    kDrawImageVariant64 = 64,
    kDrawImageVariant68 = 68,
    kDrawFramePalette = 72,
    kDrawFramePaletteBorder = 76,
    kDrawFrame = 80,
    kDrawFrameBorder = 84,
    kDrawFrameAverage = 88,
    kDrawFrameAverageBorder = 92,
};

inline constexpr uint16_t kDrawTransparent = 1;
inline constexpr uint16_t kDrawChanged = 2;
constexpr uint16_t DrawMode(uint32_t mode) {
    return static_cast<uint16_t>(mode << 2);
}
constexpr uint16_t DrawBlend(uint32_t level) {
    return static_cast<uint16_t>(DrawMode(2) | level << 8);
}
inline constexpr uint16_t kDrawFormatAlpha = 64;

// Offsets of the common header.
inline constexpr uint32_t kRecCode = 0, kRecFlags = 2, kRecLength = 4, kRecX = 5, kRecY = 7,
                          kRecW = 9, kRecH = 11, kRecSx = 13, kRecSy = 15, kRecOperand = 17;
inline constexpr uint32_t kRecHeaderSize = 17;
// The largest record of any code (and the room a split frame piece needs).
inline constexpr uint32_t kRecMaxLength = 64;

// Record lengths by code / 4 (see above); 0 where the length varies (theme elements) and for
// codes that are no record.
uint32_t DrawRecordLength(uint16_t code);
bool DrawIsFrame(uint16_t code);

// Explicit little-endian field access on a record (or any byte buffer).
inline uint16_t RecGet16(const uint8_t* r, uint32_t at) {
    return static_cast<uint16_t>(r[at] | r[at + 1] << 8);
}
inline int16_t RecGetS16(const uint8_t* r, uint32_t at) {
    return static_cast<int16_t>(RecGet16(r, at));
}
inline uint32_t RecGet32(const uint8_t* r, uint32_t at) {
    return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<uint32_t>(r[at + 3]) << 24;
}
inline uint64_t RecGet64(const uint8_t* r, uint32_t at) {
    return RecGet32(r, at) | static_cast<uint64_t>(RecGet32(r, at + 4)) << 32;
}
template <class T>
inline T* RecGetPtr(const uint8_t* r, uint32_t at) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(RecGet64(r, at)));
}
inline void RecSet16(uint8_t* r, uint32_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void RecSet32(uint8_t* r, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        r[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void RecSet64(uint8_t* r, uint32_t at, uint64_t v) {
    RecSet32(r, at, static_cast<uint32_t>(v));
    RecSet32(r, at + 4, static_cast<uint32_t>(v >> 32));
}
inline void RecSetPtr(uint8_t* r, uint32_t at, const void* p) {
    RecSet64(r, at, reinterpret_cast<uintptr_t>(p));
}

// A position or size worked out in wider arithmetic, made to fit a 16-bit field by clamping: a
// record far off the picture stays off it instead of wrapping round onto it, and a negative size
// becomes 0, which draws nothing.
constexpr int16_t RecClampS16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
constexpr uint16_t RecClampU16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, UINT16_MAX));
}

// The walk over a list of records, the one every reader of lists uses. Records lie end to end;
// the walk ends at a length byte of 0, at a record that would pass the end of the buffer, or
// where the buffer has no room left for a length byte. visit(record, code) is called for each
// record at least as long as its code needs; records that are shorter, of an unknown code or theme
// elements are stepped over. Returns the number of bytes walked (the list up to its end).
template <class Byte, class Visit>
size_t DrawRecordsWalk(std::span<Byte> list, Visit&& visit) {
    size_t at = 0;
    while (at + kRecLength < list.size()) {
        Byte* record = list.data() + at;
        const uint32_t length = record[kRecLength];
        if (length == 0 || length > list.size() - at) break;
        at += length;
        const uint16_t code = RecGet16(record, kRecCode);
        const uint32_t need = DrawRecordLength(code);
        if (need != 0 && length >= need) visit(record, code);
    }
    return at;
}

// What drawing a listed record does to it, the same for a picture and for the screen: the changed
// flag is cleared, and a gradient's length is set to the record's width, so that a clipped
// gradient keeps its slope. Returns the flags as they were.
inline uint16_t DrawRecordTake(uint8_t* record) {
    const uint16_t flags = RecGet16(record, kRecFlags);
    RecSet16(record, kRecFlags, flags & ~kDrawChanged);
    if (RecGet16(record, kRecCode) == kDrawGradient) RecSet16(record, 17, RecGet16(record, kRecW));
    return flags;
}

// A frame record split into its fill pieces (see above), in drawing order, each a complete fill
// record at its own place; pieces left without area are not listed. The pieces carry the frame's
// flags without the changed flag.
struct DrawFramePiece {
    std::array<uint8_t, kRecMaxLength> bytes{};
    int64_t x = 0, y = 0, w = 0, h = 0;
};
struct DrawFramePieces {
    std::array<DrawFramePiece, 6> pieces;
    size_t count = 0;
    const DrawFramePiece* begin() const { return pieces.data(); }
    const DrawFramePiece* end() const { return pieces.data() + count; }
};
// `frame` holds a record of a frame code at least as long as the code needs; (x, y, w, h) is the
// area it covers. Nothing for another code.
DrawFramePieces DrawFrameSplit(const uint8_t* frame, int64_t x, int64_t y, int64_t w, int64_t h);

// Appends records to a caller's buffer, bounds-checked: once a record does not fit (with room for
// the end mark behind it) the writer stops and Ok() turns false. Every Add returns the record's
// address so that callers can rewrite fields in place later, as the game does each frame.
class DrawListWriter {
  public:
    explicit DrawListWriter(std::span<uint8_t> buffer) : buffer_(buffer) { End(); }

    bool Ok() const { return ok_; }
    size_t Used() const { return used_; }

    // A record of `code` with its common header filled and the rest zero; null when full.
    uint8_t* Add(uint16_t code, uint16_t flags, int16_t x, int16_t y, uint16_t w, uint16_t h,
                 uint16_t sx = 0, uint16_t sy = 0);

    uint8_t* Image(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* image,
                   uint16_t flags = 0, uint16_t sx = 0, uint16_t sy = 0);
    uint8_t* ImageVariant(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                          const uint8_t* image, uint32_t parameter, uint16_t flags = 0,
                          uint16_t sx = 0, uint16_t sy = 0);
    uint8_t* Pixels(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* pixels,
                    uint16_t format, uint16_t rowLength, const uint8_t* palette, uint16_t flags = 0,
                    uint16_t sx = 0, uint16_t sy = 0);
    uint8_t* Scaled(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* pixels,
                    uint16_t format, uint16_t sourceW, uint16_t sourceH, uint16_t targetW,
                    uint16_t targetH, const uint8_t* palette, uint16_t flags = 0);
    uint8_t* Fill(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t colour,
                  uint16_t flags = 0);
    uint8_t* FillAverage(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t colour);
    uint8_t* FillPalette(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t index,
                         const uint8_t* palette, uint16_t flags = 0);
    uint8_t* Gradient(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t start, uint32_t end);
    // Codes 80..92: light, dark, interior (and border for 84 and 92).
    uint8_t* Frame(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t light,
                   uint32_t dark, uint32_t interior, uint32_t border = 0);
    // Codes 72 and 76.
    uint8_t* FramePalette(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                          const uint8_t* palette, uint16_t light, uint16_t dark, uint16_t interior,
                          uint16_t border = 0);
    // Code 8 (font as number or address), palette indices.
    uint8_t* Text(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* text,
                  uint16_t perLine, uint64_t font, const uint8_t* palette, uint8_t foreground,
                  uint8_t background, uint16_t flags = 0, uint16_t sx = 0, uint16_t sy = 0);
    // Code 16, true colours.
    uint8_t* TextColours(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* text,
                         uint16_t perLine, uint64_t font, uint32_t foreground, uint32_t background,
                         uint16_t flags = 0, uint16_t sx = 0, uint16_t sy = 0);

  private:
    uint8_t* Take(uint32_t length);
    void End();

    std::span<uint8_t> buffer_;
    size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace dh
