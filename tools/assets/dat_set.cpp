/*
 * Packs a card set into one `.dat` file. Faces, back and empty place are copied into a 14 x 4 grid
 * of 90 x 120 cells and encoded as a 24-bit BMP. A DRAC chunk carries each position's cell corner
 * followed by that BMP, and a DSGP container wraps the chunk. Cell decides placement both when
 * drawing the sheet and when writing the corner table, so the two always agree.
 */
#include "tools/assets/dat_set.h"

#include "platform/bytes.h"

#include <string_view>

namespace dh::assets {
namespace {

// Sheet cell of a position: faces in 13 columns by suit rows; back and empty in a 14th column.
void Cell(int position, int& x, int& y) {
    if (position == 54 || position == 55) {
        x = 13 * kDatCardWidth;
        y = (position - 54) * kDatCardHeight;
    } else if (position >= 1 && position <= 52) {
        x = ((position - 1) % 13) * kDatCardWidth;
        y = ((position - 1) / 13) * kDatCardHeight;
    } else {
        x = 0;
        y = 0;
    }
}

}  // namespace

Bytes DatSetWrite(const std::vector<Image>& faces, const Image& back, const Image& empty) {
    // Cells no picture fills stay opaque black, the game's transparent colour.
    Image sheet(14 * kDatCardWidth, 4 * kDatCardHeight, Rgba{0, 0, 0, 255});
    for (int p = 1; p <= 55; ++p) {
        const Image* card = nullptr;
        if (p <= 52 && static_cast<std::size_t>(p - 1) < faces.size())
            card = &faces[static_cast<std::size_t>(p - 1)];
        if (p == 54) card = &back;
        if (p == 55) card = &empty;
        if (card == nullptr) continue;
        int x = 0, y = 0;
        Cell(p, x, y);
        // A picture larger than a cell is cropped to 90 x 120; a smaller one leaves black around
        // it.
        for (int cy = 0; cy < kDatCardHeight && cy < card->height; ++cy) {
            for (int cx = 0; cx < kDatCardWidth && cx < card->width; ++cx)
                sheet.At(x + cx, y + cy) = card->At(cx, cy);
        }
    }
    const Bytes bmp = BmpWrite24(sheet);
    Bytes chunk;
    AppendText(chunk, "DRAC");
    // The size counts everything after itself: 12 bytes of count and card size, 8 bytes per
    // position, then the BMP.
    AppendU32Le(chunk, static_cast<std::uint32_t>(12 + 8 * kDatPositions + bmp.size()));
    AppendU32Le(chunk, kDatPositions);
    AppendU32Le(chunk, kDatCardWidth);
    AppendU32Le(chunk, kDatCardHeight);
    for (int p = 0; p < kDatPositions; ++p) {
        int x = 0, y = 0;
        Cell(p, x, y);
        AppendU32Le(chunk, static_cast<std::uint32_t>(x));
        AppendU32Le(chunk, static_cast<std::uint32_t>(y));
    }
    chunk.insert(chunk.end(), bmp.begin(), bmp.end());
    Bytes out;
    AppendText(out, "DSGP");
    AppendU32Le(out, static_cast<std::uint32_t>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

}  // namespace dh::assets
