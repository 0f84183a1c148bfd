// Record lengths and the bounds-checked list writer.
#include "gfx/draw_record.h"

#include <algorithm>

namespace dh {

uint32_t DrawRecordLength(uint16_t code) {
    // Indexed by code / 4, codes 0..92; theme elements (96..124) have no fixed length.
    static constexpr uint8_t kLengths[24] = {0,  37, 45, 39, 43, 31, 21, 27, 21, 43, 47, 25,
                                             29, 29, 29, 25, 25, 25, 35, 37, 29, 33, 29, 33};
    if (code % 4 != 0 || code / 4 >= 24) return 0;
    return kLengths[code / 4];
}

uint8_t* DrawListWriter::Take(uint32_t length) {
    // Room for the record and the end mark of 8 zero bytes behind it.
    if (!ok_ || used_ + length + 8 > buffer_.size()) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = buffer_.data() + used_;
    std::fill_n(r, length, uint8_t{0});
    used_ += length;
    End();
    return r;
}

void DrawListWriter::End() {
    if (used_ + 8 <= buffer_.size()) {
        std::fill_n(buffer_.data() + used_, 8, uint8_t{0});
    } else {
        ok_ = false;
    }
}

uint8_t* DrawListWriter::Add(uint16_t code, uint16_t flags, int16_t x, int16_t y, uint16_t w,
                             uint16_t h, uint16_t sx, uint16_t sy) {
    const uint32_t length = DrawRecordLength(code);
    if (length == 0) {
        ok_ = false;
        return nullptr;
    }
    uint8_t* r = Take(length);
    if (r == nullptr) return nullptr;
    RecSet16(r, kRecCode, code);
    RecSet16(r, kRecFlags, flags);
    r[kRecLength] = static_cast<uint8_t>(length);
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
    RecSet16(r, 17, w);
    for (int i = 0; i < 3; ++i) {
        r[19 + i] = static_cast<uint8_t>(start >> (8 * i));
        r[23 + i] = static_cast<uint8_t>(end >> (8 * i));
    }
    return r;
}

uint8_t* DrawListWriter::Frame(uint16_t code, int16_t x, int16_t y, uint16_t w, uint16_t h,
                               uint32_t light, uint32_t dark, uint32_t interior, uint32_t border) {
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
    RecSet32(r, 35, foreground);
    RecSet32(r, 39, background);
    return r;
}

}  // namespace dh
