// Sheet sets: the slot-to-position map, the border treatment, the chunk walk and the refusal of
// every malformed file with the table left as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/cards/card_sets.h"
#include "platform/file.h"
#include "tests/game/ui/card_set_files.h"
#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

using test::Rgb;

// Every sheet pixel its own colour (no pixel is black).
Rgb Gradient(uint32_t x, uint32_t y) {
    // Red is fixed at 0x80 so no pixel is black, and x below 100 and y below 130 both fit a byte,
    // so each sheet pixel has a colour of its own.
    return {0x80, static_cast<uint8_t>(y), static_cast<uint8_t>(x)};
}
std::vector<uint8_t> GradientSheet() {
    // Position 55 sits at (5, 5), so a 90 x 120 card there ends at column 95 and row 125, inside
    // the 100 x 130 sheet.
    return test::Bmp24(test::kSheetWidth, test::kSheetHeight, Gradient);
}
std::vector<uint8_t> GoodDat() {
    // One card chunk with the default 56 positions and 90 x 120 cards.
    return test::DatFile({test::DatCardChunk(GradientSheet())});
}

class DatSetTest : public testing::ScratchFolder {
  protected:
    // The file is written with a forward slash but loaded through a backslash path; rounded
    // borders default to on.
    bool Load(const std::vector<uint8_t>& bytes, bool roundedBorders = true) {
        WriteBytes("CARDS/Set.dat", bytes);
        return CardSetDatLoad("CARDS\\Set.dat", cards_, roundedBorders);
    }
    CardImageTable cards_;
};

// Slot -> sheet position, written out by hand: back 54, faces 13 x suit + rank, empty place 55.
TEST_F(DatSetTest, EverySlotComesFromItsSheetPosition) {
    // The table is filled with marked 3 x 3 pictures first, so the width checks below show that
    // every slot was replaced.
    test::CardTableFillMarked(cards_);
    const uint32_t virtualBefore = VirtualFileCount();
    ASSERT_TRUE(Load(GoodDat()));
    EXPECT_EQ(VirtualFileCount(), virtualBefore);  // the sheet's name is withdrawn again

    struct Pin {
        size_t slot;
        uint32_t position;
    };
    // Face slot s takes position 13 x ((s - 1) mod 4) + (s - 1) / 4 + 1; for example slot 8 gives
    // 13 x 3 + 1 + 1 = 41. Slots 53 to 56 all share position 55.
    const Pin pins[] = {{0, 54},  {1, 1},   {2, 14},  {3, 27},  {4, 40},
                        {5, 2},   {8, 41},  {49, 13}, {50, 26}, {51, 39},
                        {52, 52}, {53, 55}, {54, 55}, {55, 55}, {56, 55}};
    for (const Pin& pin : pins) {
        const Image& card = cards_.slots[pin.slot];
        ASSERT_TRUE(card) << pin.slot;
        EXPECT_EQ(card.Width(), 90);
        EXPECT_EQ(card.Height(), 120);
        EXPECT_EQ(card.Depth(), 24);
        // Position 54, for example, gives x = 4 and y = 5.
        const uint32_t x = test::SheetX(pin.position), y = test::SheetY(pin.position);
        // Column 1 is checked rather than column 0 because a face's top-left pixel is cleared.
        EXPECT_EQ(test::Pixel24(card, 1, 0), Gradient(x + 1, y)) << pin.slot;
        EXPECT_EQ(test::Pixel24(card, 89, 119), Gradient(x + 89, y + 119)) << pin.slot;
        EXPECT_EQ(test::Pixel24(card, 37, 64), Gradient(x + 37, y + 64)) << pin.slot;
        // Faces lose their top-left colour (the surround); back and empty place keep it.
        const bool face = pin.slot >= 1 && pin.slot <= 52;
        // Gradient never yields black, so only the pixels matching the face's top-left colour,
        // here just that one pixel, turn black.
        EXPECT_EQ(test::Pixel24(card, 0, 0), (face ? Rgb{0, 0, 0} : Gradient(x, y))) << pin.slot;
    }
    // Every slot, including those not pinned above, is 90 wide and loses its marked full-size
    // picture.
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        EXPECT_EQ(cards_.slots[slot].Width(), 90) << slot;
        EXPECT_FALSE(cards_.fullSize[slot]) << slot;
    }
    EXPECT_FALSE(cards_.fullSizeUsed);
    // The marked table had a gap of 77, so this shows the set resets it to 0.
    EXPECT_EQ(cards_.gap, 0u);
    EXPECT_TRUE(cards_.roundedBordersUsable);
}

TEST_F(DatSetTest, RoundedBordersFollowTheOption) {
    // Each load overwrites the table, so the flag reflects only the option passed to the latest
    // load.
    for (const bool option : {false, true}) {
        ASSERT_TRUE(Load(GoodDat(), option));
        EXPECT_EQ(cards_.roundedBordersUsable, option);
    }
}

// In the faces black becomes colour 1 first, then the surround colour (the top-left pixel's)
// becomes black; the back and the empty place are left as drawn.
TEST_F(DatSetTest, FacesGetTheirSurroundCleared) {
    const Rgb surround{200, 10, 10};
    // Everything is the surround colour except three pixels in row 60, which test the
    // black-to-colour-1 step.
    const auto sheet =
        test::Bmp24(test::kSheetWidth, test::kSheetHeight, [&](uint32_t x, uint32_t y) {
            if (x == 50 && y == 60) return Rgb{0, 0, 0};
            if (x == 51 && y == 60) return Rgb{0, 0, 1};
            if (x == 52 && y == 60) return Rgb{9, 8, 7};
            return surround;
        });
    ASSERT_TRUE(Load(test::DatFile({test::DatCardChunk(sheet)})));
    // Slot 1 is position 1 at (1, 0); slot 0 (back) is position 54 at (4, 5).
    const Image& face = cards_.slots[1];
    EXPECT_EQ(test::Pixel24(face, 49, 60), (Rgb{0, 0, 1}));  // was black
    EXPECT_EQ(test::Pixel24(face, 50, 60), (Rgb{0, 0, 1}));  // was colour 1
    EXPECT_EQ(test::Pixel24(face, 51, 60), (Rgb{9, 8, 7}));
    EXPECT_EQ(test::Pixel24(face, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(test::Pixel24(face, 70, 100), (Rgb{0, 0, 0}));
    const Image& back = cards_.slots[0];
    // The back comes from sheet position (4, 5), so sheet pixel (50, 60) lands at card (46, 55)
    // and stays black because the back is not treated.
    EXPECT_EQ(test::Pixel24(back, 46, 55), (Rgb{0, 0, 0}));
    EXPECT_EQ(test::Pixel24(back, 0, 0), surround);
    EXPECT_EQ(test::Pixel24(cards_.slots[53], 10, 10), surround);
}

// Chunks of other tags and card chunks of another card size are stepped over.
TEST_F(DatSetTest, ChunkWalkFindsTheCardChunkOf90By120) {
    // A 90 x 132 card chunk placed before the wanted one must be stepped over, as must the 13-byte
    // INFO chunk, whose odd length gets no padding.
    const auto tall = test::DatCardChunk(GradientSheet(), 56, 90, 132);
    ASSERT_TRUE(
        Load(test::DatFile({test::DatChunk("INFO", 13), tall, test::DatCardChunk(GradientSheet()),
                            test::DatChunk("TAIL", 0)})));
    // A height of 120 rather than 132 shows the second card chunk was the one read.
    EXPECT_EQ(cards_.slots[1].Height(), 120);
}

struct Malformed {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
};

// Overwrites the 32-bit value at byte offset `at` through the test byte writer.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    test::Bytes b{std::move(bytes)};
    b.Set32(at, value);
    return b.data;
}
// Offsets inside a file of one card chunk: the chunk starts at 8, its positions at 28.
constexpr size_t kChunkLength = 12;
constexpr size_t kCount = 16;
constexpr size_t kCardHeight = 24;
size_t PositionX(uint32_t position) {
    // Each position is 8 bytes, x then y, so the y of position p is at PositionX(p) + 4; position
    // 54 starts at 460.
    return 28 + 8 * position;
}

const Malformed kMalformed[] = {
    {"an empty file", [] { return std::vector<uint8_t>{}; }},
    {"a cut header",
     [] {
         // Five bytes, shorter than the 8-byte file header.
         return std::vector<uint8_t>{'D', 'S', 'G', 'P', 0};
     }},
    {"the wrong magic",
     [] {
         auto b = GoodDat();
         // Byte 3 is the last letter of the magic "DSGP".
         b[3] = 'Q';
         return b;
     }},
    {"a size field one too large",
     [] {
         auto b = GoodDat();
         // The correct size field is the file size minus 8, so minus 7 is one too large.
         return Patched(b, 4, static_cast<uint32_t>(b.size() - 7));
     }},
    {"a size field one too small",
     [] {
         auto b = GoodDat();
         return Patched(b, 4, static_cast<uint32_t>(b.size() - 9));
     }},
    {"a file cut short",
     [] {
         auto b = GoodDat();
         // Cuts 100 bytes from the end of the sheet while the size field still counts them.
         b.resize(b.size() - 100);
         return b;
     }},
    {"a cut file whose size field was made to fit",
     [] {
         auto b = GoodDat();
         b.resize(b.size() - 100);
         // The size field matches the cut file, so the refusal must come from the chunk length or
         // the shortened sheet.
         return Patched(b, 4, static_cast<uint32_t>(b.size() - 8));
     }},
    {"a chunk length passing the file",
     [] {
         auto b = GoodDat();
         // The chunk starts at 8, so a length equal to the whole file size runs past its end.
         return Patched(b, kChunkLength, static_cast<uint32_t>(b.size()));
     }},
    {"a chunk length that wraps", [] { return Patched(GoodDat(), kChunkLength, 0xFFFFFFF8u); }},
    {"a skipped chunk passing the file",
     [] {
         // Patches the INFO chunk's length so that skipping it jumps far past the end of the file.
         return Patched(
             test::DatFile({test::DatChunk("INFO", 4), test::DatCardChunk(GradientSheet())}),
             kChunkLength, 0x10000000u);
     }},
    {"a chunk header cut off at the end",
     [] {
         auto chunks = test::DatFile({test::DatChunk("INFO", 4)});
         // Three bytes of a tag, fewer than an 8-byte chunk header.
         chunks.insert(chunks.end(), {'D', 'R', 'A'});
         return Patched(chunks, 4, static_cast<uint32_t>(chunks.size() - 8));
     }},
    {"no card chunk", [] { return test::DatFile({test::DatChunk("INFO", 40)}); }},
    {"only a card chunk of 90 x 132",
     [] { return test::DatFile({test::DatCardChunk(GradientSheet(), 56, 90, 132)}); }},
    {"a card height of 121", [] { return Patched(GoodDat(), kCardHeight, 121); }},
    {"a position table larger than the chunk",
     [] { return Patched(GoodDat(), kCount, 0x20000000u); }},
    {"a table without positions 54 and 55",
     [] { return test::DatFile({test::DatCardChunk(GradientSheet(), 54)}); }},
    {"a card passing the sheet's right edge", [] { return Patched(GoodDat(), PositionX(55), 11); }},
    {"a card passing the sheet's bottom edge",
     [] { return Patched(GoodDat(), PositionX(54) + 4, 11); }},
    {"a position that wraps", [] { return Patched(GoodDat(), PositionX(13), 0xFFFFFFF0u); }},
    {"a run-length sheet of 5000 x 4000 pixels in a few bytes",
     [] {
         std::vector<uint8_t> palette(1024, 0);
         // Compression value 1 is BMP run-length encoding of 8-bit pixels, so huge declared
         // dimensions come from only a few data bytes.
         return test::DatFile({test::DatCardChunk(test::Bmp(5000, 4000, 8, 1, palette, {0, 1}))});
     }},
    {"a sheet that is no picture",
     [] {
         auto b = GoodDat();
         // 56 positions of 8 bytes end at 28 + 448 = 476, where the sheet's first byte lies.
         b[PositionX(56)] = 'X';  // the sheet's "BM"
         return b;
     }},
};

TEST_F(DatSetTest, MalformedFilesFailAndKeepThePreviousPictures) {
    for (const Malformed& m : kMalformed) {
        SCOPED_TRACE(m.what);
        // The table is refilled for each case, so a case that wrongly succeeded cannot hide the
        // next case's result.
        test::CardTableFillMarked(cards_);
        const auto before = test::CardTableTake(cards_);
        const uint32_t virtualBefore = VirtualFileCount();
        EXPECT_FALSE(Load(m.bytes()));
        test::ExpectCardTableUnchanged(cards_, before);
        EXPECT_EQ(VirtualFileCount(), virtualBefore);
    }
}

TEST_F(DatSetTest, MissingFileFails) {
    test::CardTableFillMarked(cards_);
    const auto before = test::CardTableTake(cards_);
    // No file is written under this name, so the load must fail on opening it and leave the table
    // as it was.
    EXPECT_FALSE(CardSetDatLoad("CARDS\\None.dat", cards_, true));
    test::ExpectCardTableUnchanged(cards_, before);
}

}  // namespace
}  // namespace dh
