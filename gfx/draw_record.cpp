// Record lengths and the bounds-checked list writer.
#include "gfx/draw_record.h"

#include <algorithm>
#include <iterator>

namespace dh {

namespace {

// The layout of each code (by code / 4, codes 0..92): the length the record had with 4-byte
// addresses, how many address fields it holds, and where its last field ends.
struct Layout {
    // length32 is the record's length with 4-byte addresses, addresses is its count of address
    // fields, and lastFieldEnd is where its last field ends.
    uint8_t length32;
    uint8_t addresses;
    uint8_t lastFieldEnd;
};
// Indexed by code / 4. Entry 0 has length 0, so code 0 is no record.
constexpr Layout kLayouts[24] = {
    {0, 0, 0},    // 0: no record
    {29, 2, 37},  // 4: pixels, palette
    {33, 3, 45},  // 8: text, font, palette; colour indices at 43 and 44
    {31, 2, 39},  // 12: text, palette
    {35, 2, 43},  // 16: text, font; colours at 35 and 39
    {27, 1, 31},  // 20: palette at 23
    {21, 0, 21},  // 24
    {27, 0, 26},  // 28: end colour at 23..25
    {21, 0, 21},  // 32
    {35, 2, 43},  // 36: pixels, palette at 35
    {39, 2, 47},  // 40: further operand at 43
    {21, 1, 25},  // 44: image
    {25, 1, 29},  // 48
    {25, 1, 29},  // 52
    {25, 1, 29},  // 56
    {21, 1, 25},  // 60
    {21, 1, 25},  // 64
    {21, 1, 25},  // 68
    {29, 1, 33},  // 72: palette at 19, indices at 27, 29, 31
    {31, 1, 35},  // 76: and the border index at 33
    {29, 0, 29},  // 80
    {33, 0, 33},  // 84
    {29, 0, 29},  // 88
    {33, 0, 33},  // 92
};

// Each address field adds 4 bytes. Example: code 8 is 33 + 4 * 3 = 45, and code 44 is 21 + 4 = 25.
constexpr uint32_t LengthOf(const Layout& l) {
    return l.length32 == 0 ? 0 : l.length32 + 4u * l.addresses;
}

// Checked at compile time: every length covers its last field, fits kRecMaxLength and ends at most
// one byte past that field. Example: code 28 has length 27, with its last field ending at 26.
constexpr bool LayoutsAgree() {
    for (const Layout& l : kLayouts) {
        if (LengthOf(l) < l.lastFieldEnd || LengthOf(l) > kRecMaxLength) return false;
        // No field follows the last one: the record ends where it ends, but for one spare byte.
        if (LengthOf(l) > l.lastFieldEnd + 1u) return false;
    }
    return true;
}
static_assert(LayoutsAgree());

}  // namespace

uint32_t DrawRecordLength(uint16_t code) {
    // A code that is not a multiple of 4, or lies past 92, gives 0; the walk skips such a record
    // and Add refuses it.
    if (code % 4 != 0 || code / 4 >= std::size(kLayouts)) return 0;
    return LengthOf(kLayouts[code / 4]);
}

bool DrawIsFrame(uint16_t code) {
    return code >= kDrawFramePalette && code <= kDrawFrameAverageBorder && code % 4 == 0;
}

// Reads the colours by kind: palette frames keep 16-bit indices at 27..33 and their palette at 19,
// while colour frames hold 32-bit colours from 17. The pieces' flags lose the changed flag.
DrawFramePieces DrawFrameSplit(const uint8_t* frame, int64_t x, int64_t y, int64_t w, int64_t h) {
    DrawFramePieces out;
    const uint16_t code = RecGet16(frame, kRecCode);
    if (!DrawIsFrame(code)) return out;
    const uint16_t flags = RecGet16(frame, kRecFlags) & ~kDrawChanged;
    uint16_t fillCode;
    uint32_t light, dark, interior, border = 0;
    const uint8_t* palette = nullptr;
    bool bordered;
    if (code == kDrawFramePalette || code == kDrawFramePaletteBorder) {
        fillCode = kDrawFillPalette;
        palette = RecGetPtr<const uint8_t>(frame, 19);
        light = RecGet16(frame, 27);
        dark = RecGet16(frame, 29);
        interior = RecGet16(frame, 31);
        bordered = code == kDrawFramePaletteBorder;
        if (bordered) border = RecGet16(frame, 33);
    } else {
        // Codes 80 and 84 become plain fills (24); codes 88 and 92 become averaged fills (32).
        fillCode = code <= kDrawFrameBorder ? kDrawFill : kDrawFillAverage;
        light = RecGet32(frame, 17);
        dark = RecGet32(frame, 21);
        interior = RecGet32(frame, 25);
        bordered = code == kDrawFrameBorder || code == kDrawFrameAverageBorder;
        if (bordered) border = RecGet32(frame, 29);
    }
    const uint32_t fillLength = DrawRecordLength(fillCode);
    // Writes one complete fill record into the next slot and skips a piece without area. Positions
    // stay 64-bit outside the bytes, so nothing is clamped here. A bordered frame gives at most
    // six pieces, the size of the array.
    auto piece = [&](int64_t px, int64_t py, int64_t pw, int64_t ph, uint32_t colour) {
        if (pw <= 0 || ph <= 0) return;
        DrawFramePiece& p = out.pieces[out.count++];
        uint8_t* b = p.bytes.data();
        RecSet16(b, kRecCode, fillCode);
        RecSet16(b, kRecFlags, flags);
        b[kRecLength] = static_cast<uint8_t>(fillLength);
        RecSet32(b, kRecOperand, colour);
        if (fillCode == kDrawFillPalette) RecSetPtr(b, 23, palette);
        p.x = px;
        p.y = py;
        p.w = pw;
        p.h = ph;
    };
    // The border fills the whole area, and the rest is drawn one pixel in on every side.
    if (bordered) {
        piece(x, y, w, h, border);
        x += 1;
        y += 1;
        w -= 2;
        h -= 2;
    }
    // Example: a 10 x 6 frame at (0, 0) gives top 10x1 at (0,0), left 1x4 at (0,1), interior 8x4
    // at (1,1), right 1x5 at (9,1) and bottom 9x1 at (0,5): 60 pixels, each covered once. With w
    // 1, the interior and bottom are skipped.
    piece(x, y, w, 1, light);
    piece(x, y + 1, 1, h - 2, light);
    piece(x + 1, y + 1, w - 2, h - 2, interior);
    piece(x + w - 1, y + 1, 1, h - 1, dark);
    piece(x, y + h - 1, w - 1, 1, dark);
    return out;
}

// A failed writer stays failed. Example: a 64-byte buffer with 20 bytes used cannot take 37 more,
// since 20 + 37 + 8 is 65.
uint8_t* DrawListWriter::Take(uint32_t length) {
    // Room for the record and the end mark of 8 zero bytes behind it.
    if (!ok_ || used_ + length + 8 > buffer_.size()) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = buffer_.data() + used_;
    // The record is zeroed so that unset fields read as zero, and the end mark is rewritten just
    // behind it.
    std::fill_n(r, length, uint8_t{0});
    used_ += length;
    End();
    return r;
}

void DrawListWriter::End() {
    // Eight zero bytes put a 0 in the next length byte, which ends any walk. A buffer shorter than
    // 8 bytes fails the writer at construction.
    if (used_ + 8 <= buffer_.size()) {
        std::fill_n(buffer_.data() + used_, 8, uint8_t{0});
    } else {
        ok_ = false;
    }
}

uint8_t* DrawListWriter::Add(uint16_t code, uint16_t flags, int16_t x, int16_t y, uint16_t w,
                             uint16_t h, uint16_t sx, uint16_t sy) {
    const uint32_t length = DrawRecordLength(code);
    // A code with no fixed length fails the writer, so later records are refused too.
    if (length == 0) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = Take(length);
    if (r == nullptr) return nullptr;
    RecSet16(r, kRecCode, code);
    RecSet16(r, kRecFlags, flags);
    r[kRecLength] = static_cast<uint8_t>(length);
    // Negative positions are stored as their 16-bit two's complement and read back signed by
    // RecGetS16.
    RecSet16(r, kRecX, static_cast<uint16_t>(x));
    RecSet16(r, kRecY, static_cast<uint16_t>(y));
    RecSet16(r, kRecW, w);
    RecSet16(r, kRecH, h);
    RecSet16(r, kRecSx, sx);
    RecSet16(r, kRecSy, sy);
    return r;
}

uint8_t* DrawListWriter::Image(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* image,
                               uint16_t flags, uint16_t sx, uint16_t sy) {
    uint8_t* r = Add(kDrawImage, flags, x, y, w, h, sx, sy);
    if (r != nullptr) RecSetPtr(r, 17, image);
    return r;
}

uint8_t* DrawListWriter::ImageVariant(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                                      const uint8_t* image, uint32_t parameter, uint16_t flags,
                                      uint16_t sx, uint16_t sy) {
    uint8_t* r = Add(code, flags, x, y, w, h, sx, sy);
    if (r == nullptr) return nullptr;
    RecSetPtr(r, 17, image);
    // Only codes 48 to 56 are 29 bytes long and have room for the parameter; for 44 and 60-68 it
    // is dropped.
    if (r[kRecLength] >= 29) RecSet32(r, 25, parameter);
    return r;
}

uint8_t* DrawListWriter::Pixels(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* pixels,
                                uint16_t format, uint16_t rowLength, const uint8_t* palette,
                                uint16_t flags, uint16_t sx, uint16_t sy) {
    uint8_t* r = Add(kDrawPixels, flags, x, y, w, h, sx, sy);
    if (r == nullptr) return nullptr;
    RecSetPtr(r, 17, pixels);
    RecSet16(r, 25, format);
    RecSet16(r, 27, rowLength);
    RecSetPtr(r, 29, palette);
    return r;
}

uint8_t* DrawListWriter::Scaled(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* pixels,
                                uint16_t format, uint16_t sourceW, uint16_t sourceH,
                                uint16_t targetW, uint16_t targetH, const uint8_t* palette,
                                uint16_t flags) {
    // A scaled record is written with source offsets of 0.
    uint8_t* r = Add(kDrawScaled, flags, x, y, w, h);
    if (r == nullptr) return nullptr;
    RecSetPtr(r, 17, pixels);
    RecSet16(r, 25, format);
    RecSet16(r, 27, sourceW);
    RecSet16(r, 29, sourceH);
    RecSet16(r, 31, targetW);
    RecSet16(r, 33, targetH);
    RecSetPtr(r, 35, palette);
    return r;
}

uint8_t* DrawListWriter::Fill(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t colour,
                              uint16_t flags) {
    uint8_t* r = Add(kDrawFill, flags, x, y, w, h);
    if (r != nullptr) RecSet32(r, 17, colour);
    return r;
}

uint8_t* DrawListWriter::FillAverage(int16_t x, int16_t y, uint16_t w, uint16_t h,
                                     uint32_t colour) {
    uint8_t* r = Add(kDrawFillAverage, 0, x, y, w, h);
    if (r != nullptr) RecSet32(r, 17, colour);
    return r;
}

uint8_t* DrawListWriter::FillPalette(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t index,
                                     const uint8_t* palette, uint16_t flags) {
    uint8_t* r = Add(kDrawFillPalette, flags, x, y, w, h);
    if (r == nullptr) return nullptr;
    RecSet32(r, 17, index);
    RecSetPtr(r, 23, palette);
    return r;
}

uint8_t* DrawListWriter::Gradient(int16_t x, int16_t y, uint16_t w, uint16_t h, uint32_t start,
                                  uint32_t end) {
    uint8_t* r = Add(kDrawGradient, 0, x, y, w, h);
    if (r == nullptr) return nullptr;
    // The length is written as the width, and DrawRecordTake sets it again at each draw. The
    // colours are stored low byte first, so 0x00RRGGBB lands as blue, green, red.
    RecSet16(r, 17, w);
    for (int i = 0; i < 3; ++i) {
        r[19 + i] = static_cast<uint8_t>(start >> (8 * i));
        r[23 + i] = static_cast<uint8_t>(end >> (8 * i));
    }
    return r;
}

uint8_t* DrawListWriter::Frame(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                               uint32_t light, uint32_t dark, uint32_t interior, uint32_t border) {
    // Any other code fails the writer, as an unknown code would.
    if (code != kDrawFrame && code != kDrawFrameBorder && code != kDrawFrameAverage &&
        code != kDrawFrameAverageBorder) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = Add(code, 0, x, y, w, h);
    if (r == nullptr) return nullptr;
    RecSet32(r, 17, light);
    RecSet32(r, 21, dark);
    RecSet32(r, 25, interior);
    // Only codes 84 and 92 are 33 bytes long and take the border.
    if (r[kRecLength] >= 33) RecSet32(r, 29, border);
    return r;
}

uint8_t* DrawListWriter::FramePalette(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                                      const uint8_t* palette, uint16_t light, uint16_t dark,
                                      uint16_t interior, uint16_t border) {
    if (code != kDrawFramePalette && code != kDrawFramePaletteBorder) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = Add(code, 0, x, y, w, h);
    if (r == nullptr) return nullptr;
    // Palette frames keep their palette at 19, leaving bytes 17 and 18 zero.
    RecSetPtr(r, 19, palette);
    RecSet16(r, 27, light);
    RecSet16(r, 29, dark);
    RecSet16(r, 31, interior);
    if (code == kDrawFramePaletteBorder) RecSet16(r, 33, border);
    return r;
}

uint8_t* DrawListWriter::Text(int16_t x, int16_t y, uint16_t w, uint16_t h, const uint8_t* text,
                              uint16_t perLine, uint64_t font, const uint8_t* palette,
                              uint8_t foreground, uint8_t background, uint16_t flags, uint16_t sx,
                              uint16_t sy) {
    uint8_t* r = Add(kDrawText, flags, x, y, w, h, sx, sy);
    if (r == nullptr) return nullptr;
    RecSetPtr(r, 17, text);
    RecSet16(r, 25, perLine);
    // The font field is 64 bits: a number 0..255 or a glyph address.
    RecSet64(r, 27, font);
    RecSetPtr(r, 35, palette);
    r[43] = foreground;
    r[44] = background;
    return r;
}

uint8_t* DrawListWriter::TextColours(int16_t x, int16_t y, uint16_t w, uint16_t h,
                                     const uint8_t* text, uint16_t perLine, uint64_t font,
                                     uint32_t foreground, uint32_t background, uint16_t flags,
                                     uint16_t sx, uint16_t sy) {
    uint8_t* r = Add(kDrawTextColours, flags, x, y, w, h, sx, sy);
    if (r == nullptr) return nullptr;
    RecSetPtr(r, 17, text);
    RecSet16(r, 25, perLine);
    RecSet64(r, 27, font);
    // Code 16 keeps 32-bit colours where code 8 has a palette and two index bytes.
    RecSet32(r, 35, foreground);
    RecSet32(r, 39, background);
    return r;
}

}  // namespace dh
