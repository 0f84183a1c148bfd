// Text in a character grid (codes 8, 12, 16): 8 x 16 cells, one per character byte, laid out
// `characters per line` to a line; the source offsets pick the part of that layout shown.
#include <algorithm>
#include <cstring>

#include "gfx/colour.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"
#include "gfx/font.h"
#include "gfx/resources.h"

namespace dh {

namespace {
// A field value below kFontCount selects a loaded font by its number; any larger value is used as
// the address of the font's glyph bytes.
const uint8_t* FontFrom(uint64_t field) {
    if (field < kFontCount) return GfxFont(static_cast<uint32_t>(field));
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(field));
}
}  // namespace

// Drawing stops before any pixel when the text pointer (offset 17) is null or the
// characters-per-line field (offset 25) is zero; with zero the column loop could never run anyway.
void DrawTextGrid(const ClippedRecord& r, const DrawTarget& target) {
    const uint8_t* b = r.bytes;
    const uint8_t* text = RecGetPtr<const uint8_t>(b, 17);
    const uint32_t perLine = RecGet16(b, 25);
    if (text == nullptr || perLine == 0) return;

    const uint8_t* font;
    uint32_t fg, bg;
    uint16_t flags = r.flags;
    // This form carries two colours, unpacked for the target's depth; the other two forms carry
    // palette indices and resolve them below.
    if (r.code == kDrawTextColours) {
        font = FontFrom(RecGet64(b, 27));
        fg = ColourUnpack(target.depth, RecGet32(b, 35));
        bg = ColourUnpack(target.depth, RecGet32(b, 39));
    } else {
        const uint8_t* palette;
        uint32_t fgIndex, bgIndex;
        if (r.code == kDrawText) {
            font = FontFrom(RecGet64(b, 27));
            palette = RecGetPtr<const uint8_t>(b, 35);
            fgIndex = b[43];
            bgIndex = b[44];
        } else {
            // The system-font form: white on black, drawn plainly.
            font = GfxFont(0);
            palette = RecGetPtr<const uint8_t>(b, 31);
            fgIndex = 15;
            bgIndex = 0;
            flags = 0;
        }
        // An 8-bit target takes the indices as they stand; deeper targets look them up in the
        // record's palette, then in the standard palette, and draw nothing when both are null.
        if (target.depth == 8) {
            fg = fgIndex;
            bg = bgIndex;
        } else {
            if (palette == nullptr) palette = GfxStandardPalette();
            if (palette == nullptr) return;
            fg = ColourFromPalette(palette, fgIndex);
            bg = ColourFromPalette(palette, bgIndex);
        }
    }
    if (font == nullptr) return;
    // Bits 2 to 5 of the flags pick the pixel mode, so 16 values are possible, and a value of
    // kPixelModes or above draws nothing; bits 8 and up become the level passed with each span.
    const int mode = flags >> 2 & 15;
    if (mode >= kPixelModes) return;
    const bool transparent = flags & kDrawTransparent;

    // The length bounds the layout index, so no byte past the terminator is read.
    const size_t length = std::strlen(reinterpret_cast<const char*>(text));
    // The layout area shown: [sx, sx + w) x [sy, sy + h).
    const int64_t left = r.sx, top = r.sy, right = left + r.w, bottom = top + r.h;
    // Drawing starts at the cell row holding `top`: for top = 20, row 1 (layout rows 16 to 31)
    // comes first, and rows continue while their first layout row is above `bottom`.
    for (int64_t row = top / kGlyphCellH; row * kGlyphCellH < bottom; ++row) {
        for (int64_t col = left / kGlyphCellW; col * kGlyphCellW < right && col < perLine; ++col) {
            // With perLine 10, row 2 and column 3 give character 23. Once k reaches the length,
            // the rest of that row lies past the text as well.
            const uint64_t k = static_cast<uint64_t>(row) * perLine + static_cast<uint64_t>(col);
            if (k >= length) break;
            // Each glyph is 16 bytes, one per row, starting at 16 times the character code.
            const uint8_t* glyph = font + static_cast<size_t>(text[k]) * kGlyphCellH;
            const int64_t y0 = std::max(top, row * kGlyphCellH),
                          y1 = std::min(bottom, row * kGlyphCellH + kGlyphCellH);
            const int64_t x0 = std::max(left, col * kGlyphCellW),
                          x1 = std::min(right, col * kGlyphCellW + kGlyphCellW);
            for (int64_t ly = y0; ly < y1; ++ly) {
                // Row of the glyph for layout row ly: ly minus the cell's top.
                const uint32_t bits = glyph[ly - row * kGlyphCellH];
                // Runs of equal bits become one fill each.
                int64_t runStart = x0;
                while (runStart < x1) {
                    // Bit 7 is the cell's leftmost pixel, so cell column 0 reads bit 7 and column
                    // 7 reads bit 0.
                    const uint32_t ink = bits >> (7 - (runStart - col * kGlyphCellW)) & 1;
                    int64_t runEnd = runStart + 1;
                    while (runEnd < x1 && (bits >> (7 - (runEnd - col * kGlyphCellW)) & 1) == ink) {
                        ++runEnd;
                    }
                    // In transparent mode, runs of background pixels are skipped and only ink is
                    // filled.
                    if (ink != 0 || !transparent) {
                        PixelSpan s;
                        // Layout coordinates go back to target coordinates: the shown area's
                        // corner (left, top) lands at (r.x, r.y).
                        s.dst = target.At(r.x + static_cast<int>(runStart - left),
                                          r.y + static_cast<int>(ly - top));
                        s.dstStride = target.rowSize;
                        s.width = static_cast<int>(runEnd - runStart);
                        s.height = 1;
                        s.parameter = ink != 0 ? fg : bg;
                        s.level = flags >> 8;
                        PixelFillRun(target, mode, s);
                    }
                    runStart = runEnd;
                }
            }
        }
    }
}

}  // namespace dh
