// Raw sets (.rkp): card pictures one after another, in one of two layouts told apart by the
// first four bytes.
//
// "REKO" (numbers big-endian): 8 u32 D bytes per card, 12 u16 height, 14 u16 width, 16 u32 display
// mode (0x800 = hold-and-modify), 20 u8 bit planes, 21 u8 cards C, 22 the palette (64 entries of
// red, green, blue when hold-and-modify, else 256), then C cards of D bytes of bit-plane data.
// The first two cards are not card pictures and are skipped. Each picture row is one row of each
// plane in turn, plane 0 first, ceil(width / 8) bytes each, the leftmost pixel in the top bit;
// plane p gives bit p of the pixel's byte. The byte is a palette index, or with hold-and-modify:
// top bits 00 a palette index (low six bits), otherwise the pixel to the left (palette entry 0 at
// the start of a row) with one channel replaced by the low six bits x 4: 01 blue, 10 red, 11 green.
// The pictures are made 24-bit.
//
// Any other start (numbers little-endian): 12 u32 D, 16 u16 width, 18 u16 height, 20 u8 depth
// value V, 21 u8 cards C, and the cards from offset 26. V = 8: each card is 256 palette entries of
// 16 bits (5 bits red, green, blue), D bytes of pixel indices, 4 bytes not used. Otherwise each
// card is D bytes of pixels of V - 1 bits in the image object's own layout, 4 bytes not used.
//
// A raw set adds 2 pixels to the gap between work piles. D must match what a picture needs, the
// file must hold every card it announces, and a failure anywhere keeps the previous pictures.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "game/ui/cards/card_set_stage.h"
#include "game/ui/cards/card_sets.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

namespace {

constexpr uint32_t kHeaderSize = 22;
constexpr uint32_t kRawGap = 2;
constexpr uint32_t kHoldAndModify = 0x800;
constexpr uint32_t kHamEntries = 64;
constexpr uint32_t kPlainEntries = 256;
constexpr uint32_t kPlanarSkipped = 2;
constexpr uint32_t kPackedStart = 26;
constexpr uint32_t kPackedPaletteBytes = 512;
constexpr uint32_t kPackedTrailer = 4;

uint16_t ReadU16Be(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

struct Rgb {
    uint8_t r, g, b;
};

// One picture row of bit planes into one byte per pixel.
void PlanesToBytes(const uint8_t* row, uint32_t planes, uint32_t planeRow, uint32_t width,
                   uint8_t* out) {
    std::memset(out, 0, width);
    for (uint32_t p = 0; p < planes; ++p) {
        const uint8_t* plane = row + p * planeRow;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t bit = (plane[x / 8] >> (7 - x % 8)) & 1;
            out[x] = static_cast<uint8_t>(out[x] | bit << p);
        }
    }
}

void BytesToRgb(const uint8_t* indices, uint32_t width, const std::array<Rgb, 256>& palette,
                bool holdAndModify, uint8_t* bgr) {
    Rgb pixel = palette[0];
    for (uint32_t x = 0; x < width; ++x) {
        const uint8_t b = indices[x];
        const auto value = static_cast<uint8_t>((b & 63) * 4);
        if (!holdAndModify) {
            pixel = palette[b];
        } else {
            switch (b >> 6) {
                case 0:
                    pixel = palette[b & 63];
                    break;
                case 1:
                    pixel.b = value;
                    break;
                case 2:
                    pixel.r = value;
                    break;
                default:
                    pixel.g = value;
                    break;
            }
        }
        bgr[3 * x] = pixel.b;
        bgr[3 * x + 1] = pixel.g;
        bgr[3 * x + 2] = pixel.r;
    }
}

bool PlanarLoad(FileHandle file, uint64_t fileSize, std::span<const uint8_t> header,
                CardSetStage& stage) {
    const uint32_t dataSize = ReadU32Be(header, 8);
    const uint32_t height = ReadU16Be(header, 12);
    const uint32_t width = ReadU16Be(header, 14);
    const bool holdAndModify = (ReadU32Be(header, 16) & kHoldAndModify) != 0;
    const uint32_t planes = header[20];
    const uint32_t count = header[21];
    if (width == 0 || height == 0 || planes == 0 || planes > 8) return false;
    // Fewer than three cards announce no card picture at all.
    if (count <= kPlanarSkipped) return false;
    const uint32_t planeRow = (width + 7) / 8;
    const uint64_t rowBytes = uint64_t{planeRow} * planes;
    if (dataSize < rowBytes * height) return false;

    const uint32_t entries = holdAndModify ? kHamEntries : kPlainEntries;
    std::array<uint8_t, 3 * kPlainEntries> raw{};
    if (!FileReadExactly(file, kHeaderSize, std::span(raw).first(3 * entries))) return false;
    std::array<Rgb, 256> palette{};
    for (uint32_t i = 0; i < entries; ++i)
        palette[i] = {raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]};

    const uint32_t cards = count - kPlanarSkipped < kCardSlots ? count - kPlanarSkipped
                                                               : static_cast<uint32_t>(kCardSlots);
    const uint64_t first =
        kHeaderSize + 3 * uint64_t{entries} + kPlanarSkipped * uint64_t{dataSize};
    if (first + uint64_t{cards} * dataSize > fileSize) return false;

    MemBlock data = MemAlloc(dataSize);
    MemBlock indices = MemAlloc(width);
    if (!data || !indices) return false;
    for (uint32_t card = 0; card < cards; ++card) {
        if (!FileReadExactly(file, first + uint64_t{card} * dataSize, data.Bytes())) return false;
        Image image = ImageCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 24,
                                  kImageCreateUninitialised);
        if (!image) return false;
        const ImageView view = image.View();
        for (uint32_t y = 0; y < height; ++y) {
            PlanesToBytes(data.Data() + y * rowBytes, planes, planeRow, width, indices.Data());
            BytesToRgb(indices.Data(), width, palette, holdAndModify, view.Row(y));
        }
        stage[card] = std::move(image);
    }
    return true;
}

bool PackedLoad(FileHandle file, uint64_t fileSize, std::span<const uint8_t> header,
                CardSetStage& stage, uint32_t& bits) {
    const uint32_t dataSize = ReadU32Le(header, 12);
    const uint32_t width = ReadU16Le(header, 16);
    const uint32_t height = ReadU16Le(header, 18);
    const uint32_t depth = header[20];
    const uint32_t count = header[21];
    // 8 is the palette form; otherwise the value is one more than the bits per pixel.
    if (depth == 8) {
        bits = 8;
    } else if (depth == 16 || depth == 17 || depth == 25) {
        bits = depth - 1;
    } else {
        return false;
    }
    if (width == 0 || height == 0) return false;
    // The pixels are read straight into the picture, so they must fill it exactly.
    if (dataSize != ImageRowSize(width, bits) * uint64_t{height}) return false;

    const uint32_t paletteBytes = bits == 8 ? kPackedPaletteBytes : 0;
    const uint64_t step = uint64_t{paletteBytes} + dataSize + kPackedTrailer;
    const uint32_t cards = count < kCardSlots ? count : static_cast<uint32_t>(kCardSlots);
    if (cards == 0) return false;
    // The last card's 4 unused bytes need not be there.
    if (kPackedStart + (cards - 1) * step + paletteBytes + dataSize > fileSize) return false;

    std::array<uint8_t, kPackedPaletteBytes> raw{};
    for (uint32_t card = 0; card < cards; ++card) {
        const uint64_t at = kPackedStart + card * step;
        Image image = ImageCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                  static_cast<uint8_t>(bits), kImageCreatePalette);
        if (!image) return false;
        const ImageView view = image.View();
        if (bits == 8) {
            if (!FileReadExactly(file, at, raw)) return false;
            uint8_t* palette = view.Palette();
            for (uint32_t i = 0; i < 256; ++i) {
                const uint16_t w = ReadU16Le(raw, 2 * i);
                palette[3 * i] = static_cast<uint8_t>(((w >> 10) & 31) * 2);
                palette[3 * i + 1] = static_cast<uint8_t>(((w >> 5) & 31) * 2);
                palette[3 * i + 2] = static_cast<uint8_t>((w & 31) * 2);
            }
        }
        if (!FileReadExactly(file, at + paletteBytes, std::span(view.Pixels(), dataSize)))
            return false;
        stage[card] = std::move(image);
    }
    return true;
}

}  // namespace

bool CardSetRkpLoad(const char* name, CardImageTable& cards, bool roundedBorders) {
    const OpenFile file(FileOpenRead(name));
    if (!file) return false;
    const uint64_t fileSize = FileSize(file.Handle());
    std::array<uint8_t, kHeaderSize> header{};
    if (!FileReadExactly(file.Handle(), 0, header)) return false;

    CardSetStage stage;
    bool usable = false;
    if (std::memcmp(header.data(), "REKO", 4) == 0) {
        if (!PlanarLoad(file.Handle(), fileSize, header, stage)) return false;
        usable = true;  // always 24-bit
    } else {
        uint32_t bits = 0;
        if (!PackedLoad(file.Handle(), fileSize, header, stage, bits)) return false;
        usable = bits != 8;
    }
    if (usable) usable = CardFacesCornersClear(stage);
    CardSetStageCommit(stage, cards, kRawGap, roundedBorders && usable);
    return true;
}

}  // namespace dh
