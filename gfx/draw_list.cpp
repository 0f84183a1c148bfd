// The walk over a draw list: clipping and the frames' fill pieces.
#include "gfx/draw_list.h"

#include "gfx/colour.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"

namespace dh {

namespace {

// Clips a record's area against the destination; false when nothing is left.
bool Clip(ClippedRecord& r, const DrawTarget& target) {
    // Cutting the left or top moves the source offsets on by the amount cut. Example: x -5, w 20
    // becomes x 0, w 15, sx + 5. On a 320-wide picture, x 300, w 40 becomes w 20. An area wholly
    // off the picture ends with w or h at most 0.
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

// Takes the record by value, so clipping never changes the record bytes or the caller's copy.
void ClipAndRun(ClippedRecord r, const DrawTarget& target) {
    if (Clip(r, target)) DrawRecordExecute(r, target);
}

}  // namespace

bool DrawList(std::span<uint8_t> list, ImageView destination) {
    DrawTarget target;
    target.image = destination;
    target.depth = destination.Bits();
    target.bytesPerPixel = PixelBytes(target.depth);
    // A depth for which PixelBytes gives 0 ends the call here, before any record is touched.
    if (target.bytesPerPixel == 0) return false;
    target.rowSize = destination.RowSize();

    DrawRecordsWalk(list, [&](uint8_t* rec, uint16_t code) {
        // Taking the record first clears its changed flag and, for a gradient, sets its length to
        // the unclipped width before the fields are read.
        DrawRecordTake(rec);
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
        if (!DrawIsFrame(code)) {
            ClipAndRun(r, target);
            return;
        }
        // Each piece is clipped on its own.
        for (const DrawFramePiece& p : DrawFrameSplit(rec, r.x, r.y, r.w, r.h)) {
            ClippedRecord piece;
            piece.bytes = p.bytes.data();
            piece.code = RecGet16(piece.bytes, kRecCode);
            piece.flags = RecGet16(piece.bytes, kRecFlags);
            piece.x = static_cast<int>(p.x);
            piece.y = static_cast<int>(p.y);
            piece.w = static_cast<int>(p.w);
            piece.h = static_cast<int>(p.h);
            ClipAndRun(piece, target);
        }
    });
    return true;
}

}  // namespace dh
