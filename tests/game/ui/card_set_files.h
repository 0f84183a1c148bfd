// Card-set files built byte by byte, and a card table whose pictures a test can recognise again.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/card_images.h"
#include "gfx/image.h"
#include "tests/gfx/image_fixtures.h"

namespace dh::test {

// ---- Pixels ------------------------------------------------------------------------------------

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

// A pixel of a 24-bit picture (blue, green, red in memory).
inline Rgb Pixel24(const Image& image, uint32_t x, uint32_t y) {
    const uint8_t* p = image.View().Row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}
// The packed value of a 15- or 16-bit pixel.
inline uint16_t Pixel16(const Image& image, uint32_t x, uint32_t y) {
    const uint8_t* p = image.View().Row(y) + 2 * x;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A 24-bit BMP of w x h whose pixels come from `colour`.
inline std::vector<uint8_t> Bmp24(uint32_t w, uint32_t h,
                                  const std::function<Rgb(uint32_t, uint32_t)>& colour) {
    const uint32_t stride = (3 * w + 3) & ~3u;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = rows.data() + static_cast<size_t>(h - 1 - y) * stride;  // bottom-up
        for (uint32_t x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    return Bmp(static_cast<int32_t>(w), static_cast<int32_t>(h), 24, 0, {}, rows);
}

// ---- Sheet sets (.dat) -------------------------------------------------------------------------

// The positions of the sheets below: position p at (p mod 10, p / 10), so every card lies at its
// own place inside a 100 x 130 sheet.
inline uint32_t SheetX(uint32_t position) {
    return position % 10;
}
inline uint32_t SheetY(uint32_t position) {
    return position / 10;
}
inline constexpr uint32_t kSheetWidth = 100;
inline constexpr uint32_t kSheetHeight = 130;

// A card chunk: tag, length, N, card size, N positions, then the sheet file.
inline std::vector<uint8_t> DatCardChunk(const std::vector<uint8_t>& sheet, uint32_t count = 56,
                                         uint32_t width = 90, uint32_t height = 120) {
    Bytes b;
    b.Text("DRAC").U32(12 + 8 * count + static_cast<uint32_t>(sheet.size()));
    b.U32(count).U32(width).U32(height);
    for (uint32_t p = 0; p < count; ++p)
        b.U32(SheetX(p)).U32(SheetY(p));
    b.Append(sheet);
    return b.data;
}
// Any other chunk.
inline std::vector<uint8_t> DatChunk(const char* tag, uint32_t length) {
    Bytes b;
    b.Text(tag).U32(length);
    b.data.resize(b.data.size() + length, 0x5A);
    return b.data;
}
inline std::vector<uint8_t> DatFile(const std::vector<std::vector<uint8_t>>& chunks) {
    Bytes b;
    b.Text("DSGP").U32(0);
    for (const auto& chunk : chunks)
        b.Append(chunk);
    b.Set32(4, static_cast<uint32_t>(b.size() - 8));
    return b.data;
}

// ---- Raw sets (.rkp) ---------------------------------------------------------------------------

// First layout: "REKO", big-endian header, palette, C cards of D bytes.
inline std::vector<uint8_t> RkpPlanar(uint16_t width, uint16_t height, uint8_t planes,
                                      bool holdAndModify, const std::vector<Rgb>& palette,
                                      const std::vector<std::vector<uint8_t>>& cards) {
    std::vector<uint8_t> out = {'R', 'E', 'K', 'O', 0, 0, 0, 0};
    const auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    const auto be16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    be32(static_cast<uint32_t>(cards.empty() ? 0 : cards[0].size()));
    be16(height);
    be16(width);
    be32(holdAndModify ? 0x800 : 0);
    out.push_back(planes);
    out.push_back(static_cast<uint8_t>(cards.size()));
    const size_t entries = holdAndModify ? 64 : 256;
    for (size_t i = 0; i < entries; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    for (const auto& card : cards)
        out.insert(out.end(), card.begin(), card.end());
    return out;
}

// Second layout: little-endian header, cards from offset 26, each (palette,) pixels, 4 bytes.
struct RkpPackedCard {
    std::vector<uint16_t> palette;  // 256 entries for depth value 8, else empty
    std::vector<uint8_t> pixels;
};
inline std::vector<uint8_t> RkpPacked(uint16_t width, uint16_t height, uint8_t depthValue,
                                      const std::vector<RkpPackedCard>& cards,
                                      uint32_t dataSize = 0) {
    Bytes b;
    b.Text("RKPX").U32(0).U32(0);
    b.U32(dataSize != 0 ? dataSize
                        : static_cast<uint32_t>(cards.empty() ? 0 : cards[0].pixels.size()));
    b.U16(width).U16(height).U8(depthValue).U8(static_cast<uint32_t>(cards.size()));
    b.U32(0xDEADBEEF);  // the four unused bytes before the first card
    for (const auto& card : cards) {
        for (uint16_t entry : card.palette)
            b.U16(entry);
        b.Append(card.pixels);
        b.U32(0xCAFEF00D);
    }
    return b.data;
}

// ---- A table to compare against -----------------------------------------------------------------

// Fills every slot with a 3 x 3 picture of its own colour and sets parameters no loader sets, so
// that a failed load can be shown to have changed nothing.
inline void CardTableFillMarked(CardImageTable& cards) {
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        cards.slots[slot] = ImageCreate(3, 3, 24, 0);
        cards.slots[slot].Pixels()[0] = static_cast<uint8_t>(slot + 1);
        cards.fullSize[slot] = ImageCreate(6, 6, 24, 0);
    }
    cards.fullSizeUsed = true;
    cards.roundedBordersUsable = true;
    cards.gap = 77;
}

struct CardTableSnapshot {
    std::array<const uint8_t*, kCardSlots> slots{};
    std::array<const uint8_t*, kCardSlots> fullSize{};
    bool fullSizeUsed = false;
    bool roundedBordersUsable = false;
    uint32_t gap = 0;
};
inline CardTableSnapshot CardTableTake(const CardImageTable& cards) {
    CardTableSnapshot s;
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        s.slots[slot] = cards.slots[slot].Object();
        s.fullSize[slot] = cards.fullSize[slot].Object();
    }
    s.fullSizeUsed = cards.fullSizeUsed;
    s.roundedBordersUsable = cards.roundedBordersUsable;
    s.gap = cards.gap;
    return s;
}
// The same picture objects in every slot, the same parameters, and each picture's first byte as
// CardTableFillMarked wrote it.
inline void ExpectCardTableUnchanged(const CardImageTable& cards, const CardTableSnapshot& before) {
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        EXPECT_EQ(cards.slots[slot].Object(), before.slots[slot]) << "slot " << slot;
        EXPECT_EQ(cards.fullSize[slot].Object(), before.fullSize[slot]) << "slot " << slot;
        if (cards.slots[slot]) {
            EXPECT_EQ(cards.slots[slot].Pixels()[0], static_cast<uint8_t>(slot + 1)) << slot;
        }
    }
    EXPECT_EQ(cards.fullSizeUsed, before.fullSizeUsed);
    EXPECT_EQ(cards.roundedBordersUsable, before.roundedBordersUsable);
    EXPECT_EQ(cards.gap, before.gap);
}

}  // namespace dh::test
