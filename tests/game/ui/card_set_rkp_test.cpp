// Raw sets of both layouts: bit planes and hold-and-modify decoded on pixels worked out by hand,
// the packed layout read into the picture's own format, the corner treatment, and the refusal of
// malformed files with the table left as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/cards/card_sets.h"
#include "tests/game/ui/card_set_files.h"
#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

using test::Rgb;

class RkpSetTest : public testing::ScratchFolder {
  protected:
    bool Load(const std::vector<uint8_t>& bytes, bool roundedBorders = true) {
        WriteBytes("CARDS/Set.rkp", bytes);
        return CardSetRkpLoad("CARDS\\Set.rkp", cards_, roundedBorders);
    }
    std::vector<Rgb> Row(size_t slot, uint32_t y) const {
        std::vector<Rgb> row;
        for (uint32_t x = 0; x < cards_.slots[slot].Width(); ++x)
            row.push_back(test::Pixel24(cards_.slots[slot], x, y));
        return row;
    }
    CardImageTable cards_;
};

// ---- First layout ("REKO") ---------------------------------------------------------------------

// One card of 10 x 2 pixels in 8 planes: each picture row is 8 plane rows of 2 bytes, plane 0
// first, leftmost pixel in the top bit. The pixel bytes this encodes are
//   row 0: 3, 2, 1, 128, 65, 0, 0, 0, 192, 129      row 1: 191, then nine 0
const std::vector<uint8_t> kTenByTwo = {
    0xA8, 0x40, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,  // row 0, planes 0-3
    0x00, 0x00, 0x00, 0x00, 0x08, 0x80, 0x10, 0xC0,  // row 0, planes 4-7
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // row 1, planes 0-3
    0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00,  // row 1, planes 4-7
};

std::vector<Rgb> PlainPalette() {  // entry i = (i, 255 - i, 7)
    std::vector<Rgb> p;
    for (int i = 0; i < 256; ++i)
        p.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
    return p;
}
std::vector<Rgb> HamPalette() {  // entry i = (10 + i, 20 + i, 30 + i)
    std::vector<Rgb> p;
    for (int i = 0; i < 64; ++i)
        p.push_back({static_cast<uint8_t>(10 + i), static_cast<uint8_t>(20 + i),
                     static_cast<uint8_t>(30 + i)});
    return p;
}

// The two skipped cards are filled with bytes that would show if they were decoded.
std::vector<uint8_t> Planar(bool ham, const std::vector<std::vector<uint8_t>>& cards,
                            uint16_t width = 10, uint16_t height = 2, uint8_t planes = 8) {
    const size_t d = cards.empty() ? 0 : cards[0].size();
    std::vector<std::vector<uint8_t>> all = {std::vector<uint8_t>(d, 0xFF),
                                             std::vector<uint8_t>(d, 0xEE)};
    all.insert(all.end(), cards.begin(), cards.end());
    return test::RkpPlanar(width, height, planes, ham, ham ? HamPalette() : PlainPalette(), all);
}

TEST_F(RkpSetTest, PlainBitPlanesGivePaletteColours) {
    ASSERT_TRUE(Load(Planar(false, {kTenByTwo})));
    ASSERT_EQ(cards_.slots[0].Width(), 10);
    ASSERT_EQ(cards_.slots[0].Height(), 2);
    EXPECT_EQ(cards_.slots[0].Depth(), 24);
    const Rgb e0{0, 255, 7};
    EXPECT_EQ(Row(0, 0), (std::vector<Rgb>{{3, 252, 7},
                                           {2, 253, 7},
                                           {1, 254, 7},
                                           {128, 127, 7},
                                           {65, 190, 7},
                                           e0,
                                           e0,
                                           e0,
                                           {192, 63, 7},
                                           {129, 126, 7}}));
    EXPECT_EQ(Row(0, 1), (std::vector<Rgb>{{191, 64, 7}, e0, e0, e0, e0, e0, e0, e0, e0, e0}));
}

// Top bits 00 take a palette entry; 01, 10 and 11 keep the left pixel and replace blue, red or
// green by the low six bits x 4; a row starts from palette entry 0.
TEST_F(RkpSetTest, HoldAndModifyKeepsTheLeftPixelAndChangesOneChannel) {
    ASSERT_TRUE(Load(Planar(true, {kTenByTwo})));
    const Rgb e0{10, 20, 30};
    EXPECT_EQ(Row(0, 0), (std::vector<Rgb>{{13, 23, 33},
                                           {12, 22, 32},
                                           {11, 21, 31},
                                           {0, 21, 31},
                                           {0, 21, 4},
                                           e0,
                                           e0,
                                           e0,
                                           {10, 0, 30},
                                           {4, 0, 30}}));
    EXPECT_EQ(Row(0, 1), (std::vector<Rgb>{{252, 20, 30}, e0, e0, e0, e0, e0, e0, e0, e0, e0}));
}

// Fewer planes: the missing high bits are 0. Width 88 (11 bytes per plane row): the last pixel
// sits in bit 0 of each plane row's eleventh byte.
TEST_F(RkpSetTest, PlaneCountAndWidthSetTheRowLayout) {
    const std::vector<uint8_t> fourPlanes = {0xA8, 0x40, 0xC0, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    ASSERT_TRUE(Load(Planar(false, {fourPlanes}, 10, 1, 4)));
    // Pixel bytes 7, 6, 5, 4, 5, 4, 4, 4, 4, 5.
    const Rgb e4{4, 251, 7}, e5{5, 250, 7};
    EXPECT_EQ(Row(0, 0),
              (std::vector<Rgb>{{7, 248, 7}, {6, 249, 7}, e5, e4, e5, e4, e4, e4, e4, e5}));

    std::vector<uint8_t> wide(88, 0);  // 8 planes x 11 bytes, one row
    wide[3 * 11 + 10] = 0x01;          // plane 3, pixel 87
    wide[0 * 11 + 0] = 0x80;           // plane 0, pixel 0
    ASSERT_TRUE(Load(Planar(false, {wide}, 88, 1, 8)));
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 87, 0), (Rgb{8, 247, 7}));
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 86, 0), (Rgb{0, 255, 7}));
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 0, 0), (Rgb{1, 254, 7}));
}

// The cards after the two skipped ones fill slots 0, 1, 2 ...; the other slots keep their
// pictures; the set adds 2 to the pile gap and has no full-size pictures.
TEST_F(RkpSetTest, CardsFillSlotsInFileOrder) {
    test::CardTableFillMarked(cards_);
    const auto before = test::CardTableTake(cards_);
    ASSERT_TRUE(Load(Planar(false, {kTenByTwo, std::vector<uint8_t>(32, 0), kTenByTwo})));
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        if (slot < 3) {
            EXPECT_EQ(cards_.slots[slot].Width(), 10) << slot;
        } else {
            EXPECT_EQ(cards_.slots[slot].Object(), before.slots[slot]) << slot;
        }
        EXPECT_FALSE(cards_.fullSize[slot]) << slot;
    }
    EXPECT_FALSE(cards_.fullSizeUsed);
    EXPECT_EQ(cards_.gap, 2u);
    EXPECT_TRUE(cards_.roundedBordersUsable);
    // Slot 0 is the back, left as decoded; slot 2 is a face, which loses its corners.
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 0, 0), (Rgb{3, 252, 7}));
    EXPECT_EQ(test::Pixel24(cards_.slots[2], 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(test::Pixel24(cards_.slots[2], 2, 0), (Rgb{1, 254, 7}));
}

// 57 cards at most: the 60th card of a file is not read into anything.
TEST_F(RkpSetTest, AtMost57CardsAreTaken) {
    std::vector<std::vector<uint8_t>> cards(58, std::vector<uint8_t>{0x00});
    cards[56] = {0x80};  // slot 56
    cards[57] = {0xFF};  // beyond the table, and cut short below
    auto bytes = Planar(false, cards, 1, 1, 1);
    bytes.pop_back();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(test::Pixel24(cards_.slots[56], 0, 0), (Rgb{1, 254, 7}));
    EXPECT_EQ(test::Pixel24(cards_.slots[55], 0, 0), (Rgb{0, 255, 7}));
}

// ---- Second layout ----------------------------------------------------------------------------

TEST_F(RkpSetTest, PackedPixelsAreCopiedInTheirOwnFormat) {
    struct Case {
        uint8_t depthValue;
        uint8_t depth;
    };
    for (const Case c : {Case{16, 15}, Case{17, 16}, Case{25, 24}}) {
        SCOPED_TRACE(int{c.depthValue});
        const uint32_t bytes = c.depth == 24 ? 3 : 2;
        std::vector<uint8_t> pixels(2 * 2 * bytes);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(0x11 * (i + 1));
        ASSERT_TRUE(Load(test::RkpPacked(2, 2, c.depthValue, {{{}, pixels}})));
        const Image& back = cards_.slots[0];
        EXPECT_EQ(back.Depth(), c.depth);
        EXPECT_EQ(back.Width(), 2);
        EXPECT_EQ(std::vector<uint8_t>(back.Pixels(), back.Pixels() + pixels.size()), pixels);
        EXPECT_EQ(cards_.gap, 2u);
        EXPECT_TRUE(cards_.roundedBordersUsable);
    }
}

// 256 colours: a palette of 16-bit entries (5 bits each of red, green, blue) per card, turned into
// the picture's 6-bit palette; no border treatment and no rounded borders.
TEST_F(RkpSetTest, PackedPaletteCardsKeepTheirIndices) {
    std::vector<uint16_t> palette(256, 0);
    palette[1] = 0x0421;                      // 1, 1, 1
    palette[5] = (31 << 10) | (16 << 5) | 1;  // 31, 16, 1
    const std::vector<uint8_t> pixels = {0, 5, 1, 5, 0, 0};
    ASSERT_TRUE(Load(test::RkpPacked(3, 2, 8, {{palette, pixels}, {palette, pixels}})));
    for (size_t slot : {0, 1}) {
        const Image& card = cards_.slots[slot];
        EXPECT_EQ(card.Depth(), 8);
        EXPECT_EQ(std::vector<uint8_t>(card.Pixels(), card.Pixels() + 6), pixels) << slot;
        ASSERT_NE(card.Palette(), nullptr);
        EXPECT_EQ(std::vector<uint8_t>(card.Palette() + 3, card.Palette() + 6),
                  (std::vector<uint8_t>{2, 2, 2}));
        EXPECT_EQ(std::vector<uint8_t>(card.Palette() + 15, card.Palette() + 18),
                  (std::vector<uint8_t>{62, 32, 2}));
    }
    EXPECT_FALSE(cards_.roundedBordersUsable);
}

// The corner treatment on a 5 x 4 face: black becomes colour 1, then three pixels in each corner
// become 0. Only faces are treated.
TEST_F(RkpSetTest, FacesLoseThreePixelsInEachCorner) {
    const uint32_t w = 5, h = 4;
    std::vector<uint8_t> pixels(w * h * 3, 0x40);
    const auto put = [&](uint32_t x, uint32_t y, Rgb c) {
        uint8_t* p = pixels.data() + 3 * (y * w + x);
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    };
    put(2, 1, {0, 0, 0});
    put(1, 2, {0, 0, 1});
    ASSERT_TRUE(Load(test::RkpPacked(5, 4, 25, {{{}, pixels}, {{}, pixels}})));
    const Rgb grey{0x40, 0x40, 0x40}, black{0, 0, 0}, one{0, 0, 1};
    const std::vector<std::vector<Rgb>> face = {
        {black, black, grey, black, black},
        {black, grey, one, grey, black},
        {black, one, grey, grey, black},
        {black, black, grey, black, black},
    };
    for (uint32_t y = 0; y < h; ++y)
        EXPECT_EQ(Row(1, y), face[y]) << "row " << y;
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 0, 0), grey);  // the back
    EXPECT_EQ(test::Pixel24(cards_.slots[0], 2, 1), black);
}

TEST_F(RkpSetTest, RoundedBordersFollowTheOptionWhenTheDepthAllows) {
    struct Case {
        uint8_t depthValue;
        bool option;
        bool usable;
    };
    const Case cases[] = {{25, true, true}, {25, false, false}, {16, true, true},
                          {17, true, true}, {8, true, false},   {8, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.depthValue} << " " << c.option);
        const uint32_t bytes = c.depthValue == 8 ? 1 : c.depthValue == 25 ? 3 : 2;
        const std::vector<uint16_t> palette(c.depthValue == 8 ? 256 : 0, 0x1234);
        ASSERT_TRUE(Load(
            test::RkpPacked(4, 4, c.depthValue, {{palette, std::vector<uint8_t>(16 * bytes, 9)}}),
            c.option));
        EXPECT_EQ(cards_.roundedBordersUsable, c.usable);
    }
    ASSERT_TRUE(Load(Planar(true, {kTenByTwo}), true));
    EXPECT_TRUE(cards_.roundedBordersUsable);
}

// ---- Malformed files --------------------------------------------------------------------------

std::vector<uint8_t> GoodPacked() {
    return test::RkpPacked(
        4, 3, 25, {{{}, std::vector<uint8_t>(36, 0x33)}, {{}, std::vector<uint8_t>(36, 0x44)}});
}
std::vector<uint8_t> GoodPlanar() {
    return Planar(true, {kTenByTwo, kTenByTwo});
}
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t by) {
    b.resize(b.size() - by);
    return b;
}
std::vector<uint8_t> Set(std::vector<uint8_t> b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
}

struct MalformedRkp {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
};
const MalformedRkp kMalformedRkp[] = {
    {"an empty file", [] { return std::vector<uint8_t>{}; }},
    {"a header cut short", [] { return Cut(GoodPacked(), GoodPacked().size() - 21); }},
    {"packed: the last card cut into its pixels", [] { return Cut(GoodPacked(), 5); }},
    {"packed: the first card cut", [] { return Cut(GoodPacked(), 40 + 4 + 10); }},
    {"packed: D one short of the picture",
     [] {
         return test::RkpPacked(4, 3, 25, {{{}, std::vector<uint8_t>(35, 1)}});
     }},
    {"packed: D one over the picture",
     [] {
         return test::RkpPacked(4, 3, 25, {{{}, std::vector<uint8_t>(37, 1)}});
     }},
    {"packed: a picture larger than the file",
     [] {
         return test::RkpPacked(1000, 1000, 25, {{{}, std::vector<uint8_t>(36, 1)}}, 3000000);
     }},
    {"packed: depth value 33", [] { return Set(GoodPacked(), 20, 33); }},
    {"packed: depth value 0", [] { return Set(GoodPacked(), 20, 0); }},
    {"packed: depth value 9 (8 bits without a palette)",
     [] {
         return test::RkpPacked(4, 3, 9, {{{}, std::vector<uint8_t>(12, 1)}});
     }},
    {"packed: depth value 9 with a palette",
     [] {
         return test::RkpPacked(4, 3, 9,
                                {{std::vector<uint16_t>(256, 1), std::vector<uint8_t>(12, 1)}});
     }},
    {"packed: width 0", [] { return Set(Set(GoodPacked(), 16, 0), 17, 0); }},
    {"packed: no cards", [] { return Set(GoodPacked(), 21, 0); }},
    {"packed: more cards than the file holds", [] { return Set(GoodPacked(), 21, 3); }},
    {"packed: a palette card cut in its palette",
     [] {
         return Cut(test::RkpPacked(2, 2, 8, {{std::vector<uint16_t>(256, 1), {1, 2, 3, 4}}}), 300);
     }},
    {"planar: the last card cut", [] { return Cut(GoodPlanar(), 1); }},
    {"planar: the palette cut", [] { return Cut(GoodPlanar(), 4 * 32 + 100); }},
    {"planar: D smaller than the planes need", [] { return Set(GoodPlanar(), 11, 31); }},
    {"planar: no planes", [] { return Set(GoodPlanar(), 20, 0); }},
    {"planar: nine planes", [] { return Set(GoodPlanar(), 20, 9); }},
    {"planar: height 0", [] { return Set(Set(GoodPlanar(), 12, 0), 13, 0); }},
    {"planar: only the two skipped cards", [] { return Set(GoodPlanar(), 21, 2); }},
    {"planar: no cards", [] { return Set(GoodPlanar(), 21, 0); }},
    {"planar: D of 4 GiB", [] { return Set(Set(GoodPlanar(), 8, 0xFF), 9, 0xFF); }},
};

TEST_F(RkpSetTest, MalformedFilesFailAndKeepThePreviousPictures) {
    ASSERT_TRUE(Load(GoodPacked()));
    ASSERT_TRUE(Load(GoodPlanar()));
    for (const MalformedRkp& m : kMalformedRkp) {
        SCOPED_TRACE(m.what);
        test::CardTableFillMarked(cards_);
        const auto before = test::CardTableTake(cards_);
        EXPECT_FALSE(Load(m.bytes()));
        test::ExpectCardTableUnchanged(cards_, before);
    }
}

}  // namespace
}  // namespace dh
