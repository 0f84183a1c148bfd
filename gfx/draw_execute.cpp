// Execution of one clipped record: resolving its source, splitting tiles and calling the member.
#include <algorithm>

#include "gfx/colour.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"
#include "gfx/resources.h"

namespace dh {

// Each palette entry is three bytes, read as red, green, blue. The index is taken modulo 256, and
// each level keeps its low six bits, moved to the top of its byte. Example: index 300 reads entry
// 44, and levels (63, 0, 32) give 0x00FC0080.
uint32_t ColourFromPalette(const uint8_t* palette, uint32_t index) {
    const uint8_t* e = palette + (index & 255) * 3;
    return static_cast<uint32_t>(e[0] & 63) << 18 | static_cast<uint32_t>(e[1] & 63) << 10 |
           static_cast<uint32_t>(e[2] & 63) << 2;
}

// With the reference forced, every op goes through the per-pixel reference. Otherwise the member
// is picked from the depth's table by op, format, mode and transparency. The table is used as
// returned, so the depth must be one that has a table.
void PixelRun(const DrawTarget& target, PixelOp op, int format, int mode, bool transparent,
              const PixelSpan& span) {
    if (PixelReferenceForced()) {
        PixelReference(target.depth, op, format, mode, transparent, span);
        return;
    }
    const PixelTable* table = PixelTableFor(target.depth);
    (*table)[PixelMemberIndex(op, format, mode, transparent)](span);
}

// Fill and gradient tables are indexed by effect mode alone. They read no source, so format and
// transparency play no part.
void PixelFillRun(const DrawTarget& target, int mode, const PixelSpan& span) {
    if (PixelReferenceForced()) {
        PixelReferenceFill(target.depth, mode, span);
        return;
    }
    (*PixelFillTableFor(target.depth))[mode](span);
}

void PixelGradientRun(const DrawTarget& target, int mode, const PixelSpan& span) {
    if (PixelReferenceForced()) {
        PixelReferenceGradient(target.depth, mode, span);
        return;
    }
    (*PixelGradientTableFor(target.depth))[mode](span);
}

namespace {

// Palette indices drawn onto an 8-bit picture are copied as they are; the routines still get a
// palette to look at when the source has none.
const uint8_t kNoPalette[kImagePaletteSize] = {};

// Falls back from the source's palette to the standard one. An 8-bit target with neither still
// gets the zero palette, so indices are copied as they are. Any other depth gets null, and the
// callers then skip palette-format sources.
const uint8_t* PaletteOrStandard(const uint8_t* palette, const DrawTarget& target) {
    if (palette == nullptr) palette = GfxStandardPalette();
    if (palette == nullptr && target.depth == 8) palette = kNoPalette;
    return palette;
}

// Bits 2-5 of the flags. Example: DrawBlend(128) | transparent is 0x8009, which gives mode 2 here
// and level 0x80 in SpanAt.
int ModeOf(uint16_t flags) {
    return flags >> 2 & 15;
}

PixelSpan SpanAt(const ClippedRecord& r, const DrawTarget& target) {
    PixelSpan s;
    s.dst = target.At(r.x, r.y);
    s.dstStride = target.rowSize;
    s.width = r.w;
    s.height = r.h;
    s.level = r.flags >> 8;
    return s;
}

// Codes 4: raw pixels with a row length.
void RunPixels(const ClippedRecord& r, const DrawTarget& target, int mode) {
    const uint8_t* b = r.bytes;
    const uint8_t* pixels = RecGetPtr<const uint8_t>(b, 17);
    const int format = PixelFormatFromField(RecGet16(b, 25));
    if (pixels == nullptr || format < 0) return;
    const uint8_t* palette = PaletteOrStandard(RecGetPtr<const uint8_t>(b, 29), target);
    if (PixelFormatIsPalette(format) && palette == nullptr) return;
    PixelSpan s = SpanAt(r, target);
    // The stride comes from the row length in pixels and the format's bits. Clipping has already
    // moved sx and sy by what was cut, so the source starts at row sy and the routine skips sx
    // pixels itself.
    s.srcStride = ImageRowSize(RecGet16(b, 27), PixelFormatBits(format));
    s.src = pixels + static_cast<size_t>(r.sy) * s.srcStride;
    s.srcX = r.sx;
    s.palette = palette;
    PixelRun(target, PixelOp::Copy, format, mode, r.flags & kDrawTransparent, s);
}

// Codes 36 and 40: nearest-neighbour scaling in 16.16 fixed point.
void RunScaled(const ClippedRecord& r, const DrawTarget& target, int mode) {
    const uint8_t* b = r.bytes;
    const uint8_t* pixels = RecGetPtr<const uint8_t>(b, 17);
    const int format = PixelFormatFromField(RecGet16(b, 25));
    const uint32_t sw = RecGet16(b, 27), sh = RecGet16(b, 29);
    const uint32_t tw = RecGet16(b, 31), th = RecGet16(b, 33);
    // Zero sizes draw nothing; tw and th must also be non-zero for the step divisions below.
    if (pixels == nullptr || format < 0 || tw == 0 || th == 0 || sw == 0 || sh == 0) return;
    const uint8_t* palette = PaletteOrStandard(RecGetPtr<const uint8_t>(b, 35), target);
    if (PixelFormatIsPalette(format) && palette == nullptr) return;
    // The drawn area never reaches past the target size: beyond it the source would be overrun.
    if (r.sx >= tw || r.sy >= th) return;
    ClippedRecord c = r;
    // Example: tw 100, sx 90, w 30 leaves w 10.
    c.w = std::min<int>(c.w, static_cast<int>(tw - r.sx));
    c.h = std::min<int>(c.h, static_cast<int>(th - r.sy));
    PixelSpan s = SpanAt(c, target);
    s.src = pixels;
    s.srcStride = ImageRowSize(sw, PixelFormatBits(format));
    s.palette = palette;
    // Source pixels per target pixel in 16.16, started at what clipping cut. Example: sw 64 and tw
    // 128 give 32768 (one half), so sx 10 starts at 327680, which is source column 5.
    s.stepX = (sw << 16) / tw;
    s.stepY = (sh << 16) / th;
    s.startX = s.stepX * r.sx;
    s.startY = s.stepY * r.sy;
    PixelRun(target, PixelOp::Scaled, format, mode, r.flags & kDrawTransparent, s);
}

// Codes 44 to 68: an image object tiled over the area.
void RunImage(const ClippedRecord& r, const DrawTarget& target, int mode) {
    const uint8_t* b = r.bytes;
    ImageView image(RecGetPtr<uint8_t>(b, 17));
    if (!image) return;
    const int format = PixelFormatFromDepth(image.Depth());
    const uint32_t iw = image.Width(), ih = image.Height();
    if (format < 0 || iw == 0 || ih == 0) return;
    const uint8_t* palette = PaletteOrStandard(image.Palette(), target);
    if (PixelFormatIsPalette(format) && palette == nullptr) return;
    PixelOp op = PixelOp::Copy;
    uint32_t parameter = 0;
    // Codes 48, 52 and 56 take their colour or amounts from offset 25. Codes 44 and 60-68 copy
    // with parameter 0.
    if (r.code == kDrawSilhouette || r.code == kDrawBrighten || r.code == kDrawDarken) {
        op = r.code == kDrawSilhouette ? PixelOp::Silhouette
             : r.code == kDrawBrighten ? PixelOp::Brighten
                                       : PixelOp::Darken;
        parameter = RecGet32(b, 25);
    }
    const bool transparent = r.flags & kDrawTransparent;
    const uint32_t rowSize = image.RowSize();
    // The source offsets wrap round the image, and each piece runs to the image's edge or the
    // area's. Example: ih 16, sy 20, h 30 give strips of 12 rows (from row 4), then 16, then 2.
    // Columns are split the same way.
    uint32_t row = r.sy % ih;
    for (int yy = 0; yy < r.h;) {
        const int ph = std::min<int>(r.h - yy, static_cast<int>(ih - row));
        uint32_t col = r.sx % iw;
        for (int xx = 0; xx < r.w;) {
            const int pw = std::min<int>(r.w - xx, static_cast<int>(iw - col));
            PixelSpan s;
            s.dst = target.At(r.x + xx, r.y + yy);
            s.dstStride = target.rowSize;
            s.width = pw;
            s.height = ph;
            s.src = image.Pixels() + static_cast<size_t>(row) * rowSize;
            s.srcStride = rowSize;
            s.srcX = col;
            s.palette = palette;
            s.parameter = parameter;
            s.level = r.flags >> 8;
            PixelRun(target, op, format, mode, transparent, s);
            xx += pw;
            col = 0;
        }
        yy += ph;
        row = 0;
    }
}

// Code 20 on an 8-bit target writes the index itself. On a deeper target, the entry from the
// record's palette or the standard one is converted, and with neither nothing is drawn. Codes 24
// and 32 unpack the stored colour for the depth.
void RunFill(const ClippedRecord& r, const DrawTarget& target, int mode) {
    const uint8_t* b = r.bytes;
    PixelSpan s = SpanAt(r, target);
    if (r.code == kDrawFillPalette) {
        const uint32_t index = RecGet32(b, 17) & 255;
        if (target.depth == 8) {
            s.parameter = index;
        } else {
            const uint8_t* palette = RecGetPtr<const uint8_t>(b, 23);
            if (palette == nullptr) palette = GfxStandardPalette();
            if (palette == nullptr) return;
            s.parameter = ColourFromPalette(palette, index);
        }
    } else {
        s.parameter = ColourUnpack(target.depth, RecGet32(b, 17));
    }
    PixelFillRun(target, mode, s);
}

// The length at 17 is the full width, set by DrawRecordTake, so the slope does not change when
// clipping narrows the area. A length of 0 draws nothing and guards the divisions.
void RunGradient(const ClippedRecord& r, const DrawTarget& target, int mode) {
    const uint8_t* b = r.bytes;
    const int32_t length = RecGet16(b, 17);
    if (length == 0) return;
    PixelSpan s = SpanAt(r, target);
    // Bytes 19..21 are blue, green, red, packed as 0x00RRGGBB. Each step is a channel's change per
    // pixel in 16.16 and may be negative. Example: blue 0 to 255 over 256 gives 65280.
    s.gradientStart = static_cast<uint32_t>(b[19] | b[20] << 8 | b[21] << 16);
    for (int i = 0; i < 3; ++i) {
        s.gradientStep[i] = (static_cast<int32_t>(b[23 + i]) - b[19 + i]) * 65536 / length;
    }
    // Starting at sx counts the columns clipping cut, so a clipped gradient carries on where the
    // full one would be.
    s.gradientFirst = r.sx;
    PixelGradientRun(target, mode, s);
}

}  // namespace

void DrawRecordExecute(const ClippedRecord& r, const DrawTarget& target) {
    int mode = ModeOf(r.flags);
    // Modes beyond the routine tables draw nothing.
    if (mode >= kPixelModes) return;
    switch (r.code) {
        case kDrawPixels:
            RunPixels(r, target, mode);
            break;
        case kDrawScaled:
        case kDrawScaledExtra:
            RunScaled(r, target, mode);
            break;
        case kDrawImage:
        case kDrawSilhouette:
        case kDrawBrighten:
        case kDrawDarken:
        case kDrawImageVariant60:
        case kDrawImageVariant64:
        case kDrawImageVariant68:
            RunImage(r, target, mode);
            break;
        case kDrawFillPalette:
        case kDrawFill:
            RunFill(r, target, mode);
            break;
        case kDrawFillAverage:
            // Code 32 always averages, whatever mode the flags hold.
            RunFill(r, target, 1);
            break;
        case kDrawGradient:
            RunGradient(r, target, mode);
            break;
        case kDrawText:
        case kDrawTextSystem:
        case kDrawTextColours:
            DrawTextGrid(r, target);
            break;
        // Frame codes and unknown codes draw nothing here; DrawList passes frames on only as their
        // fill pieces.
        default:
            break;
    }
}

}  // namespace dh
