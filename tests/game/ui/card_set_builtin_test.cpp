// The built-in set: its picture names (the ones the build ships), the shrinking to 90 x 132 with
// the full-size pictures kept, a missing picture leaving the table as it was, and the real set
// and sheet set the build attaches and stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/ui/cards/card_sets.h"
#include "platform/file.h"
#include "tests/game/ui/card_set_files.h"
#include "tests/platform/file_fixture.h"
#include "tools/assets/catalog.h"

namespace dh {
namespace {

using test::Rgb;

TEST(CardSetBuiltInName, SlotsNameTheirPictures) {
    const std::pair<size_t, const char*> pins[] = {
        {0, "CARDS\\Back.BMP"},  {1, "CARDS\\KA.BMP"},   {2, "CARDS\\CA.BMP"},
        {3, "CARDS\\HA.BMP"},    {4, "CARDS\\PA.BMP"},   {5, "CARDS\\K2.BMP"},
        {37, "CARDS\\K10.BMP"},  {40, "CARDS\\P10.BMP"}, {41, "CARDS\\KB.BMP"},
        {46, "CARDS\\CD.BMP"},   {52, "CARDS\\PK.BMP"},  {53, "CARDS\\Empty.BMP"},
        {56, "CARDS\\Empty.BMP"}};
    for (const auto& [slot, name] : pins)
        EXPECT_EQ(CardSetBuiltInName(slot), name) << slot;
}

// The asset tool writes its card pictures under the catalog's names; the loader must ask for
// exactly those.
TEST(CardSetBuiltInName, MatchesTheNamesTheBuildShips) {
    for (int rank = 0; rank < 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            const auto slot = static_cast<size_t>(1 + 4 * rank + suit);
            EXPECT_EQ(CardSetBuiltInName(slot), assets::CardName(rank, suit)) << slot;
        }
    }
}

// Pictures of 45 x 66 on disk: doubled exactly by the nearest-neighbour copy, so the table pixel
// (x, y) is the picture's (x / 2, y / 2).
class BuiltInSetTest : public testing::ScratchFolder {
  protected:
    static Rgb Colour(size_t slot, uint32_t x, uint32_t y) {
        return {static_cast<uint8_t>(slot + 1), static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
    void WritePictures() {
        for (size_t slot = 0; slot <= kCardSlotPlaceholder; ++slot) {
            std::string path = CardSetBuiltInName(slot);
            path[5] = '/';
            WriteBytes(path, test::Bmp24(45, 66, [slot](uint32_t x, uint32_t y) {
                           return Colour(slot, x, y);
                       }));
        }
    }
    CardImageTable cards_;
};

TEST_F(BuiltInSetTest, PicturesAreShrunkAndKeptFullSize) {
    WritePictures();
    for (const bool option : {true, false}) {
        test::CardTableFillMarked(cards_);
        ASSERT_TRUE(CardSetBuiltInLoad(cards_, option));
        for (size_t slot = 0; slot < kCardSlots; ++slot) {
            const Image& card = cards_.slots[slot];
            ASSERT_TRUE(card) << slot;
            EXPECT_EQ(card.Width(), 90);
            EXPECT_EQ(card.Height(), 132);
            EXPECT_EQ(card.Depth(), 24);
            ASSERT_TRUE(cards_.fullSize[slot]) << slot;
            EXPECT_EQ(cards_.fullSize[slot].Width(), 45);
            const size_t picture = slot > kCardSlotPlaceholder ? kCardSlotPlaceholder : slot;
            for (const auto& [x, y] : {std::pair{0u, 0u}, {89u, 131u}, {33u, 70u}, {1u, 1u}})
                EXPECT_EQ(test::Pixel24(card, x, y), Colour(picture, x / 2, y / 2)) << slot;
        }
        EXPECT_TRUE(cards_.fullSizeUsed);
        EXPECT_EQ(cards_.gap, 0u);
        EXPECT_EQ(cards_.roundedBordersUsable, option);
    }
}

TEST_F(BuiltInSetTest, AMissingPictureLeavesTheTableAsItWas) {
    WritePictures();
    std::filesystem::remove("CARDS/PK.BMP");
    test::CardTableFillMarked(cards_);
    const auto before = test::CardTableTake(cards_);
    EXPECT_FALSE(CardSetBuiltInLoad(cards_, true));
    test::ExpectCardTableUnchanged(cards_, before);
}

// A .shc file stands for the built-in set: discovery, numbering and loading together.
TEST_F(BuiltInSetTest, ShcFileLoadsTheBuiltInSet) {
    WritePictures();
    WriteText("CARDS/Deck.shc", "any text");
    CardSets sets;
    ASSERT_TRUE(CardSetsDiscover(sets));
    ASSERT_TRUE(CardSetNext(sets, cards_, true));
    EXPECT_EQ(sets.number, 0);
    EXPECT_TRUE(cards_.fullSizeUsed);
    EXPECT_EQ(cards_.slots[53].Height(), 132);
}

// ---- What the build ships ----------------------------------------------------------------------

class ShippedSetsTest : public testing::ScratchFolder {};

// The built-in pictures attached to `deckhaven` are 180 x 264; the table copies take every second
// pixel of every second row.
TEST_F(ShippedSetsTest, AttachedBuiltInSetLoads) {
    ASSERT_TRUE(ArchiveMountFile(DECKHAVEN_EXE));
    CardImageTable cards;
    ASSERT_TRUE(CardSetBuiltInLoad(cards, true));
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        const Image& full = cards.fullSize[slot];
        const Image& card = cards.slots[slot];
        ASSERT_EQ(full.Width(), 180) << slot;
        ASSERT_EQ(full.Height(), 264) << slot;
        ASSERT_EQ(card.Width(), 90) << slot;
        ASSERT_EQ(card.Height(), 132) << slot;
        for (const auto& [x, y] : {std::pair{0u, 0u}, {45u, 66u}, {89u, 131u}, {10u, 120u}})
            EXPECT_EQ(test::Pixel24(card, x, y), test::Pixel24(full, 2 * x, 2 * y)) << slot;
    }
}

// The staged CARDS folder: the built-in set's announcement and the sheet set the asset tool
// writes, stepped through as the game does at start-up and on the next-set button.
TEST_F(ShippedSetsTest, StagedCardsFolderStepsThroughBothSets) {
    ASSERT_TRUE(ArchiveMountFile(DECKHAVEN_EXE));
    std::filesystem::copy(DECKHAVEN_CARDS_DIR, "CARDS");
    CardSets sets;
    ASSERT_TRUE(CardSetsDiscover(sets));
    ASSERT_EQ(sets.builtIn.size(), 1u);
    ASSERT_EQ(sets.sheets.size(), 1u);
    CardImageTable cards;
    ASSERT_TRUE(CardSetNext(sets, cards, true));
    EXPECT_TRUE(cards.fullSizeUsed);
    EXPECT_EQ(cards.slots[53].Height(), 132);
    ASSERT_TRUE(CardSetNext(sets, cards, true));
    EXPECT_EQ(sets.number, 1);
    EXPECT_FALSE(cards.fullSizeUsed);
    EXPECT_TRUE(cards.roundedBordersUsable);
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        EXPECT_EQ(cards.slots[slot].Width(), 90) << slot;
        EXPECT_EQ(cards.slots[slot].Height(), 120) << slot;
    }
    // The faces' surround is cleared to black.
    EXPECT_EQ(test::Pixel24(cards.slots[1], 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(CardSetLabel(sets), "(2-2)");
}

}  // namespace
}  // namespace dh
