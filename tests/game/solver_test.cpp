// The solver: its winning lines, played through the game's pointer entry points, clear the table
// of real deals in every variation; its "not winnable" holds on small tables whose fate is plain
// by hand; a cancel stops it; the canonical key merges exactly the positions that are one.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "game/solver/line_play.h"
#include "game/solver/position_key.h"
#include "game/solver/solver.h"
#include "game/stock.h"
#include "rules_fixture.h"

namespace dh {
namespace {

// Checks at the victory that the table the win check saw was clear.
class ClearAtVictory : public test::RecordingPresentation {
  public:
    void VictoryShow() override {
        test::RecordingPresentation::VictoryShow();
        if (game == nullptr) return;
        bool clear = game->table.Stock().Empty() && game->table.Open().Empty();
        for (uint32_t i = 0; i < kWorkPileCount; ++i)
            clear = clear && game->table.Work(i).Empty();
        clearAtVictory = clear;
    }
    bool clearAtVictory = false;
};

std::unique_ptr<SolverResult> SolveTable(const Game& game, uint32_t milliseconds,
                                         const std::atomic<bool>& cancel) {
    auto result = std::make_unique<SolverResult>();
    SolverBudget budget;
    budget.milliseconds = milliseconds;
    Solve(game.table, game.variation, budget, cancel, *result);
    return result;
}

// Plays the whole line and says how it went: the action that failed, or the victories seen.
::testing::AssertionResult LineWins(Game& game, ClearAtVictory& shown, const SolverLine& line) {
    for (uint32_t i = 0; i < line.count; ++i) {
        PlayedAction played;
        if (!ActionPlay(game, line.actions[i], played))
            return ::testing::AssertionFailure()
                   << "action " << i + 1 << " of " << line.count << " did not do what it says";
        if (shown.victories != 0 && i + 1 < line.count)
            return ::testing::AssertionFailure() << "won before the end, at action " << i + 1;
    }
    if (shown.victories != 1) return ::testing::AssertionFailure() << "no victory";
    if (!shown.clearAtVictory) return ::testing::AssertionFailure() << "victory on a full table";
    return ::testing::AssertionSuccess();
}

struct DealCase {
    Variation variation;
    uint32_t seed;
};

// Deals the solver wins within a fraction of a second in an optimised build. Spider with four
// suits, Spiderette and Will o the Wisp have none yet among their first deals.
constexpr DealCase kWinnableDeals[] = {
    {Variation::Klondike, 1},       {Variation::Klondike, 3},       {Variation::Klondike, 9},
    {Variation::DoubleKlondike, 2}, {Variation::DoubleKlondike, 5}, {Variation::Spider1, 2},
    {Variation::Spider1, 3},        {Variation::Spider2, 7},        {Variation::BlackWidow, 1},
    {Variation::BlackWidow, 7},     {Variation::BabySpiderette, 8},
};

TEST(SolverDeals, EveryWinningLinePlayedByPointerClearsTheTable) {
    const std::atomic<bool> cancel{false};
    for (const DealCase& c : kWinnableDeals) {
        SCOPED_TRACE(::testing::Message()
                     << "variation " << static_cast<int>(c.variation) << " seed " << c.seed);
        std::unique_ptr<SolverResult> result;
        // The line is played once turning every card by click, once with the automatic turn
        // doing it. The solver does not look at that option, so one line serves both games.
        for (const bool autoTurn : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "auto turn " << autoTurn);
            ClearAtVictory shown;
            const auto game = std::make_unique<Game>(shown);
            shown.game = game.get();
            ChooseVariation(*game, c.variation);
            game->seed = c.seed;
            NewGame(*game);
            if (result == nullptr) {
                result = SolveTable(*game, 60000, cancel);
                ASSERT_EQ(result->verdict, Verdict::Winnable);
                ASSERT_GT(result->line.count, 0u);
            }
            game->state.autoTurn = autoTurn;
            EXPECT_TRUE(LineWins(*game, shown, result->line));
        }
    }
}

struct TableCase {
    const char* name;
    Variation variation;
    // pile, cards
    std::vector<std::pair<PileId, std::string>> piles;
    uint32_t removedRuns;
    Verdict verdict;
};

std::string SuitRun(const char* suit) {
    std::string cards;
    for (const char* rank : {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"})
        cards += std::string(" +") + rank + suit;
    return cards;
}

// Tables whose fate is plain by hand.
const TableCase kTables[] = {
    // The Two of hearts covers its own Ace: it could go only on a black Three (there is none),
    // on its Ace, or on an empty pile (Kings only). King and Queen may wander between the piles
    // for ever without changing that.
    {"two on its own ace",
     Variation::Klondike,
     {{WorkPile(0), "-AH +2H"}, {WorkPile(1), "+KS"}, {WorkPile(2), "+QD"}},
     0,
     Verdict::NotWinnable},
    // Every pile full, no top one below another, no empty pile, no stock: nothing moves.
    {"no move at all",
     Variation::Spiderette,
     {{WorkPile(0), "-QS +KS"},
      {WorkPile(1), "-10S +JS"},
      {WorkPile(2), "-8S +9S"},
      {WorkPile(3), "-6S +7S"},
      {WorkPile(4), "-4S +5S"},
      {WorkPile(5), "-2S +3S"},
      {WorkPile(6), "+AS"}},
     3,
     Verdict::NotWinnable},
    // The hearts lie Jack under Queen under King. Only by taking the spade King and Queen back
    // off their target (the King to an empty pile, the Queen onto the heart King, the heart Queen
    // onto the spade King) does the Jack come free.
    {"spades come back down",
     Variation::Klondike,
     {{TargetPile(0), test::AscendingNames("C", 13)},
      {TargetPile(1), test::AscendingNames("D", 13)},
      {TargetPile(2), test::AscendingNames("S", 13)},
      {TargetPile(3), test::AscendingNames("H", 10)},
      {WorkPile(0), "-JH -QH +KH"}},
     0,
     Verdict::Winnable},
    // One drag of the Ace completes the last run.
    {"the ace completes the run",
     Variation::Spiderette,
     {{WorkPile(0), SuitRun("S").substr(0, SuitRun("S").size() - 4)}, {WorkPile(3), "+AS"}},
     3,
     Verdict::Winnable},
};

TEST(SolverTables, VerdictsOnTablesKnownByHand) {
    const std::atomic<bool> cancel{false};
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.name);
        ClearAtVictory shown;
        const auto game = std::make_unique<Game>(shown);
        shown.game = game.get();
        test::EmptyTable(*game, c.variation);
        for (const auto& [pile, cards] : c.piles)
            test::PileSet(*game, pile, cards);
        const RemovedRuns::Run run{};
        for (uint32_t r = 0; r < c.removedRuns; ++r)
            ASSERT_TRUE(game->table.removedRuns.Push(run));
        const auto result = SolveTable(*game, 60000, cancel);
        ASSERT_EQ(result->verdict, c.verdict);
        if (c.verdict == Verdict::Winnable) {
            EXPECT_TRUE(LineWins(*game, shown, result->line));
        } else {
            EXPECT_EQ(result->line.count, 0u);
        }
    }
}

// The hint's thread solves position after position in one memory: what a solve leaves there (a
// deep stack, a visited table full of another deal's keys) must not change the next answer. Each
// deal is solved in the kept memory and in a fresh one, after a long search of another deal; the
// same number of positions searched shows that no key of before was taken as seen.
TEST(SolverMemory, EachSolveInAKeptMemoryAnswersAsInAFreshOne) {
    const std::atomic<bool> cancel{false};
    SolverMemory kept;
    const auto inKept = std::make_unique<SolverResult>();
    test::RecordingPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    ChooseVariation(*game, Variation::Spider4);
    game->seed = 1;
    NewGame(*game);
    SolverBudget longer;
    longer.milliseconds = 300;
    Solve(game->table, game->variation, longer, cancel, *inKept, kept);
    ASSERT_EQ(inKept->verdict, Verdict::Undecided);
    ASSERT_GT(inKept->positions, 1000u);

    SolverBudget budget;
    budget.milliseconds = 60000;
    for (const DealCase& c : {kWinnableDeals[0], kWinnableDeals[5], kWinnableDeals[8]}) {
        SCOPED_TRACE(::testing::Message()
                     << "variation " << static_cast<int>(c.variation) << " seed " << c.seed);
        ChooseVariation(*game, c.variation);
        game->seed = c.seed;
        NewGame(*game);
        const auto fresh = SolveTable(*game, 60000, cancel);
        Solve(game->table, game->variation, budget, cancel, *inKept, kept);
        EXPECT_EQ(inKept->verdict, fresh->verdict);
        EXPECT_EQ(inKept->positions, fresh->positions);
        ASSERT_EQ(inKept->line.count, fresh->line.count);
        for (uint32_t i = 0; i < fresh->line.count; ++i)
            ASSERT_EQ(inKept->line.actions[i], fresh->line.actions[i]) << "action " << i;
    }
}

TEST(SolverTables, TheLineStartsWithTheMoveThatCompletesTheRun) {
    const std::atomic<bool> cancel{false};
    test::RecordingPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    test::EmptyTable(*game, Variation::Spiderette);
    test::PileSet(*game, WorkPile(1), SuitRun("S").substr(0, SuitRun("S").size() - 4));
    test::PileSet(*game, WorkPile(2), "+AS");
    const auto won = SolveTable(*game, 60000, cancel);
    ASSERT_EQ(won->verdict, Verdict::Winnable);
    ASSERT_EQ(won->line.count, 1u);
    const PlayerAction expected{PlayerAction::Kind::Drag, Position{WorkPile(2), 0}, WorkPile(1)};
    EXPECT_EQ(won->line.actions[0], expected);
}

TEST(SolverCancel, ASetFlagStopsTheSearchAtOnce) {
    const std::atomic<bool> cancel{true};
    test::RecordingPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    ChooseVariation(*game, Variation::Spider4);
    game->seed = 1;
    NewGame(*game);
    const auto result = SolveTable(*game, 60000, cancel);
    EXPECT_EQ(result->verdict, Verdict::Undecided);
    EXPECT_TRUE(result->cancelled);
    EXPECT_LE(result->positions, 1u);
}

TEST(SolverKey, ThePositionsThatAreOneShareAKey) {
    test::RecordingPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    ChooseVariation(*game, Variation::Klondike);
    game->seed = 4;
    NewGame(*game);
    const TableBlock dealt = game->table;
    const uint64_t key = PositionKey(dealt, game->layout);

    // Klondike: two work piles swapped, or the stock drawn three cards further, is the same game.
    TableBlock swapped = dealt;
    swapped.PileAt(WorkPile(0)).Clear();
    swapped.PileAt(WorkPile(0)).AppendString(dealt.PileAt(WorkPile(3)).Cards());
    swapped.PileAt(WorkPile(3)).Clear();
    swapped.PileAt(WorkPile(3)).AppendString(dealt.PileAt(WorkPile(0)).Cards());
    EXPECT_EQ(PositionKey(swapped, game->layout), key);
    Game& g = *game;
    for (int i = 0; i < 3; ++i)
        DrawOrRedeal(g);
    EXPECT_EQ(PositionKey(g.table, g.layout), key);

    // A card turned up is another position.
    TableBlock turned = dealt;
    Pile pile = turned.PileAt(WorkPile(6));
    ASSERT_TRUE(pile.Set(0, pile.At(0).TurnedUp()));
    EXPECT_NE(PositionKey(turned, game->layout), key);

    // Spider with cards in the stock: a swap changes which pile each dealt card meets.
    ChooseVariation(g, Variation::Spider1);
    g.seed = 4;
    NewGame(g);
    TableBlock spider = g.table;
    const uint64_t spiderKey = PositionKey(spider, g.layout);
    TableBlock spiderSwapped = spider;
    spiderSwapped.PileAt(WorkPile(0)).Clear();
    spiderSwapped.PileAt(WorkPile(0)).AppendString(spider.PileAt(WorkPile(5)).Cards());
    spiderSwapped.PileAt(WorkPile(5)).Clear();
    spiderSwapped.PileAt(WorkPile(5)).AppendString(spider.PileAt(WorkPile(0)).Cards());
    EXPECT_NE(PositionKey(spiderSwapped, g.layout), spiderKey);
    // Once the stock is empty the piles are interchangeable.
    spider.PileAt(kStock).Clear();
    spiderSwapped.PileAt(kStock).Clear();
    EXPECT_EQ(PositionKey(spiderSwapped, g.layout), PositionKey(spider, g.layout));
}

}  // namespace
}  // namespace dh
