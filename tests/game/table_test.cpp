/*
 * Tests the packed card byte, the pile views into one shared table block, pile kinds and
 * positions, and the stack of removed runs. A card byte holds 1 + 4 × (rank − 1) + suit index in
 * its low bits, with 0x80 marking face up. Piles are zero-terminated strings inside fixed-capacity
 * areas of a TableBlock, so byte 0 is refused, and appends never spill into a neighbouring area.
 * Table equality depends only on the piles' contents, not on bytes left behind by a cut.
 */
#include "game/table.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/card.h"

namespace dh {
namespace {

// Worked values: the ten of hearts is 1 + 4 × 9 + 2 = 39, and 0x80 | 39 face up. The king of
// spades is 52, so face up it is 0xB4.
TEST(CardCodeTest, BytesRanksSuitsAndColours) {
    struct Case {
        uint8_t rank;
        Suit suit;
        bool faceUp;
        uint8_t byte;
    };
    for (const Case& c :
         {Case{kRankAce, Suit::Clubs, false, 0x01}, Case{kRankAce, Suit::Spades, false, 0x04},
          Case{kRankKing, Suit::Clubs, false, 49},
          Case{kRankKing, Suit::Spades, true, 0xB4},  // value 52 face up
          Case{10, Suit::Hearts, true, 0x80 | 39}}) {
        const CardCode card = CardCode::FromRankSuit(c.rank, c.suit, c.faceUp);
        EXPECT_EQ(card.byte, c.byte);
        EXPECT_EQ(card.Rank(), c.rank);
        EXPECT_EQ(card.SuitOf(), c.suit);
        EXPECT_EQ(card.FaceUp(), c.faceUp);
        EXPECT_EQ(card.IsAce(), c.rank == kRankAce);
        EXPECT_EQ(card.IsKing(), c.rank == kRankKing);
        // Flipping toggles only the face-up bit, so flipping twice gives back the same card.
        EXPECT_EQ(card.Flipped().Flipped(), card);
        EXPECT_NE(card.Flipped().FaceUp(), card.FaceUp());
    }
    const std::array<Suit, 4> suits{Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
    // Diamonds and hearts are red. Every pair of suits is checked with different ranks, so colour
    // alone decides the result.
    const std::array<bool, 4> red{false, true, true, false};
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(ColoursDiffer(CardCode::FromRankSuit(5, suits[a]),
                                    CardCode::FromRankSuit(9, suits[b])),
                      red[a] != red[b]);
        }
    }
}

TEST(PileTest, AppendCutAndTopKeepTheTerminatedString) {
    TableBlock table;
    Pile pile = table.Work(3);
    EXPECT_TRUE(pile.Empty());
    EXPECT_TRUE(pile.Top().IsNone());
    const std::vector<CardCode> cards{{5}, {9}, {0x80 | 13}};
    ASSERT_TRUE(pile.AppendString(cards));
    ASSERT_TRUE(pile.Append({0x80 | 17}));
    EXPECT_EQ(pile.Length(), 4u);
    EXPECT_EQ(pile.Top(), CardCode{0x80 | 17});
    EXPECT_EQ(pile.At(1), CardCode{9});
    // Reading past the last card yields the none card instead of a stale byte.
    EXPECT_TRUE(pile.At(4).IsNone());
    // CutAt(2) keeps indices 0 and 1, so the nine becomes the top card.
    pile.CutAt(2);
    EXPECT_EQ(pile.Length(), 2u);
    EXPECT_EQ(pile.Top(), CardCode{9});
    // Set only overwrites an existing card. After the cut, index 2 is the terminator.
    EXPECT_FALSE(pile.Set(2, {1}));  // nothing stands there
    EXPECT_TRUE(pile.Set(1, CardCode{9}.Flipped()));
    EXPECT_TRUE(pile.Top().FaceUp());
    // No card byte 0 may enter a pile: it would end the string early.
    EXPECT_FALSE(pile.Append({}));
    EXPECT_EQ(pile.Length(), 2u);
}

// For each pile id: fill it to capacity with bytes cycling through 1 to 52 (never 0), then check
// an overflow is refused. An AppendString of two cards into one free slot is refused whole. No
// other area may be touched, and Clear must restore a default table.
TEST(PileTest, EveryAreaRefusesAppendsBeyondItsCapacityAndLeavesItsNeighbours) {
    for (PileId id = 0; id < kPileCount; ++id) {
        TableBlock table;
        const TableBlock untouched;
        Pile pile = table.PileAt(id);
        const uint32_t capacity = PileCapacity(id);
        EXPECT_EQ(pile.Capacity(), capacity);
        for (uint32_t i = 0; i < capacity; ++i)
            ASSERT_TRUE(pile.Append({static_cast<uint8_t>(1 + i % 52)}));
        EXPECT_FALSE(pile.Append({7}));
        const std::array<CardCode, 2> two{CardCode{1}, CardCode{2}};
        pile.CutAt(capacity - 1);
        EXPECT_FALSE(pile.AppendString(two));  // all or nothing
        EXPECT_EQ(pile.Length(), capacity - 1);
        for (PileId other = 0; other < kPileCount; ++other) {
            if (other != id) {
                EXPECT_TRUE(table.PileAt(other).Empty())
                    << int(id) << " spilled into " << int(other);
            }
        }
        table.Clear();
        EXPECT_EQ(table, untouched);
    }
}

// The cut pile still holds the 6 and 7 past its end, yet it compares equal to a pile built with
// the 5 alone.
TEST(PileTest, TablesWithTheSamePilesAreEqualWhateverWasCutBefore) {
    TableBlock cut;
    const std::array<CardCode, 3> three{CardCode{5}, CardCode{6}, CardCode{7}};
    ASSERT_TRUE(cut.Work(0).AppendString(three));
    cut.Work(0).CutAt(1);
    TableBlock fresh;
    ASSERT_TRUE(fresh.Work(0).Append({5}));
    EXPECT_EQ(cut, fresh);
}

TEST(PileTest, KindsCapacitiesAndPositions) {
    EXPECT_EQ(PileKindOf(TargetPile(7)), PileKind::Target);
    EXPECT_EQ(PileKindOf(kStock), PileKind::Stock);
    EXPECT_EQ(PileKindOf(kOpenPile), PileKind::Open);
    EXPECT_EQ(PileKindOf(WorkPile(0)), PileKind::Work);
    EXPECT_EQ(PileKindOf(WorkPile(9)), PileKind::Work);
    EXPECT_EQ(PileKindOf(kLifted), PileKind::Lifted);
    // The offset entry after the last pile is the end of the whole block: the sum of every area's
    // capacity.
    EXPECT_EQ(kPileOffsets[kPileCount], 8u * 14 + 105 + 105 + 10 * 59 + 105);
    const Position p{WorkPile(4), 57};
    EXPECT_EQ(Position::Unpack(p.Pack()), p);
    EXPECT_EQ(p.Kind(), PileKind::Work);
}

// Each run is filled with its push number, so the pop order shows up as values. The second-to-last
// pushed run (15) pops right after the last (16), leaving 14.
TEST(RemovedRunsTest, PushPopInRemovalOrderWithinCapacity) {
    RemovedRuns runs;
    RemovedRuns::Run run{};
    for (uint32_t i = 0; i < kRemovedRunCapacity; ++i) {
        run.fill(CardCode{static_cast<uint8_t>(i + 1)});
        ASSERT_TRUE(runs.Push(run));
    }
    EXPECT_FALSE(runs.Push(run));
    EXPECT_EQ(runs.Pop()->front(), CardCode{16});
    EXPECT_EQ(runs.Pop()->front(), CardCode{15});
    EXPECT_EQ(runs.count, 14u);
    RemovedRuns empty;
    // Popping an empty stack yields an empty result rather than a run.
    EXPECT_FALSE(empty.Pop());
}

}  // namespace
}  // namespace dh
