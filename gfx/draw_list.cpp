// The walk over a draw list: clipping and the splitting of frames into fills.
#include "gfx/draw_list.h"

#include <array>

#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"

namespace dh {

namespace {

// Clips a record's area against the destination; false when nothing is left.
bool Clip(ClippedRecord& r, const DrawTarget& target) {
    const int dw = target.image.Width(), dh = target.image.Height();
    if (r.x < 0) {
        r.sx += static_cast<uint32_t>(-r.x);
        r.w += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.sy += static_cast<uint32_t>(-r.y);
        r.h += r.y;
        r.y = 0;
    }
    if (r.x + r.w > dw) r.w = dw - r.x;
    if (r.y + r.h > dh) r.h = dh - r.y;
    return r.w > 0 && r.h > 0;
}

void ClipAndRun(ClippedRecord r, const DrawTarget& target) {
    if (Clip(r, target)) DrawRecordExecute(r, target);
}

// One fill piece of a frame: a record of the fill code in `piece` (room for 31 bytes).
void FramePiece(const ClippedRecord& frame, uint8_t* piece, uint16_t fillCode, int x, int y, int w,
                int h, uint32_t colour, const uint8_t* palette, const DrawTarget& target) {
    if (w <= 0 || h <= 0) return;
    const uint32_t length = DrawRecordLength(fillCode);
    std::fill_n(piece, length, uint8_t{0});
    RecSet16(piece, kRecCode, fillCode);
    RecSet16(piece, kRecFlags, frame.flags);
    piece[kRecLength] = static_cast<uint8_t>(length);
    RecSet32(piece, 17, colour);
    if (fillCode == kDrawFillPalette) RecSetPtr(piece, 23, palette);
    ClippedRecord r;
    r.bytes = piece;
    r.code = fillCode;
    r.flags = frame.flags;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    ClipAndRun(r, target);
}

void FrameSplit(const ClippedRecord& frame, const DrawTarget& target) {
    const uint8_t* b = frame.bytes;
    uint16_t fillCode;
    uint32_t light, dark, interior, border = 0;
    const uint8_t* palette = nullptr;
    bool bordered;
    if (frame.code == kDrawFramePalette || frame.code == kDrawFramePaletteBorder) {
        fillCode = kDrawFillPalette;
        palette = RecGetPtr<const uint8_t>(b, 19);
        light = RecGet16(b, 27);
        dark = RecGet16(b, 29);
        interior = RecGet16(b, 31);
        bordered = frame.code == kDrawFramePaletteBorder;
        if (bordered) border = RecGet16(b, 33);
    } else {
        fillCode = frame.code <= kDrawFrameBorder ? kDrawFill : kDrawFillAverage;
        light = RecGet32(b, 17);
        dark = RecGet32(b, 21);
        interior = RecGet32(b, 25);
        bordered = frame.code == kDrawFrameBorder || frame.code == kDrawFrameAverageBorder;
        if (bordered) border = RecGet32(b, 29);
    }
    std::array<uint8_t, kRecMaxLength> piece{};
    int x = frame.x, y = frame.y, w = frame.w, h = frame.h;
    if (bordered) {
        FramePiece(frame, piece.data(), fillCode, x, y, w, h, border, palette, target);
        x += 1;
        y += 1;
        w -= 2;
        h -= 2;
    }
    FramePiece(frame, piece.data(), fillCode, x, y, w, 1, light, palette, target);
    FramePiece(frame, piece.data(), fillCode, x, y + 1, 1, h - 2, light, palette, target);
    FramePiece(frame, piece.data(), fillCode, x + 1, y + 1, w - 2, h - 2, interior, palette,
               target);
    FramePiece(frame, piece.data(), fillCode, x + w - 1, y + 1, 1, h - 1, dark, palette, target);
    FramePiece(frame, piece.data(), fillCode, x, y + h - 1, w - 1, 1, dark, palette, target);
}

}  // namespace

bool DrawList(std::span<uint8_t> list, ImageView destination) {
    DrawTarget target;
    target.image = destination;
    target.depth = destination.Bits();
    switch (target.depth) {
        case 8:
            target.bytesPerPixel = 1;
            break;
        case 15:
        case 16:
            target.bytesPerPixel = 2;
            break;
        case 24:
            target.bytesPerPixel = 3;
            break;
        case 32:
            target.bytesPerPixel = 4;
            break;
        default:
            return false;
    }
    target.rowSize = destination.RowSize();

    size_t at = 0;
    while (at + 5 <= list.size()) {
        uint8_t* rec = list.data() + at;
        const uint32_t length = rec[kRecLength];
        if (length == 0 || at + length > list.size()) break;
        at += length;
        const uint16_t code = RecGet16(rec, kRecCode);
        const uint32_t need = DrawRecordLength(code);
        if (need == 0 || length < need) continue;  // theme elements, unknown or short records
        RecSet16(rec, kRecFlags, RecGet16(rec, kRecFlags) & ~kDrawChanged);

        ClippedRecord r;
        r.bytes = rec;
        r.code = code;
        r.flags = RecGet16(rec, kRecFlags);
        r.x = RecGetS16(rec, kRecX);
        r.y = RecGetS16(rec, kRecY);
        r.w = RecGet16(rec, kRecW);
        r.h = RecGet16(rec, kRecH);
        r.sx = RecGet16(rec, kRecSx);
        r.sy = RecGet16(rec, kRecSy);
        if (code == kDrawGradient) RecSet16(rec, 17, static_cast<uint16_t>(r.w));
        if (code >= kDrawFramePalette && code <= kDrawFrameAverageBorder) {
            FrameSplit(r, target);
        } else {
            ClipAndRun(r, target);
        }
    }
    return true;
}

}  // namespace dh
