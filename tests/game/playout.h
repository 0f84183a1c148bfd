// Playing through the main loop's entry points, for tests and benchmarks: the points of piles and
// cards in table-window coordinates, the press/release pair as the main loop sends it, and a
// random player that presses and drops at real pile coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "game/game.h"
#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/undo_redo.h"

namespace dh::test {

struct Point {
    int32_t x;
    int32_t y;
};

inline Point StockPoint(const Game& game) {
    return {StockLeft(game) + 10, kTopRowY + 10};
}
inline Point OpenPoint(const Game& game) {
    return {OpenLeft(game) + 10, kTopRowY + 10};
}
inline Point TargetPoint(const Game& game, uint32_t i) {
    return {TargetLeft(game, i) + 10, kTopRowY + 10};
}
// Inside the visible band of card k of work pile i.
inline Point WorkCardPoint(const Game& game, uint32_t i, uint32_t k) {
    return {WorkLeft(game, i) + 10, WorkCardTop(game.table.PileAt(WorkPile(i)), k) + 2};
}
inline Point WorkTopPoint(const Game& game, uint32_t i) {
    const Pile pile = game.table.PileAt(WorkPile(i));
    return WorkCardPoint(game, i, pile.Empty() ? 0 : pile.Length() - 1);
}

// Two tables hold the same cards in the same places. (TableBlock's own == compares whole areas,
// including the bytes behind each pile's terminator that a cut leaves behind.) The stock and the
// open pile carry the FaceUp bit along without meaning (a card lifted from the open pile gets it
// and keeps it when it goes back), so `hiddenBitsToo` = false compares them by value.
inline bool SameTable(const TableBlock& a, const TableBlock& b, bool hiddenBitsToo = true) {
    for (PileId p = 0; p < kPileCount; ++p) {
        const Pile pa = a.PileAt(p);
        const Pile pb = b.PileAt(p);
        if (pa.Length() != pb.Length()) return false;
        const bool byValue = !hiddenBitsToo && (p == kStock || p == kOpenPile);
        for (uint32_t i = 0; i < pa.Length(); ++i) {
            if (byValue ? pa.At(i).Value() != pb.At(i).Value() : pa.At(i) != pb.At(i)) return false;
        }
    }
    return a.removedRuns == b.removedRuns && a.liftSource == b.liftSource;
}

// One main-loop button change: a press, or a release that drops what is lifted first.
inline void Press(Game& game, Point p) {
    PressOnTable(game, p.x, p.y, 1);
}
inline void Release(Game& game, Point p) {
    if (!game.table.Lifted().Empty()) DropLifted(game, p.x, p.y);
    PressOnTable(game, p.x, p.y, 0);
}
inline void Click(Game& game, Point p) {
    Press(game, p);
    Release(game, p);
}
inline void Drag(Game& game, Point from, Point to) {
    Press(game, from);
    TrackHover(game, to.x, to.y);
    Release(game, to);
}

// Presses and drops at random, mostly on real piles and cards, with some undo and redo. Once cards
// are lifted it looks, like a player watching the drop frame, for the piles where TrackHover and
// DropAllowed show an allowed drop, and mostly drops there.
class RandomPlayer {
  public:
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {}

    void Step(Game& game) {
        const uint32_t roll = Below(100);
        if (roll < 12) {
            Click(game, StockPoint(game));
        } else if (roll < 16) {
            Undo(game);
        } else if (roll < 19) {
            Redo(game);
        } else {
            const Point from = Source(game);
            Press(game, from);
            Point to = roll < 23 ? from : Destination(game);
            if (!game.table.Lifted().Empty() && Below(10) < 8) {
                const uint32_t allowed = AllowedDestinations(game);
                if (allowed > 0) to = allowed_[Below(allowed)];
            }
            TrackHover(game, to.x, to.y);
            Release(game, to);
        }
    }

  private:
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

    Point Anywhere() {
        return {static_cast<int32_t>(Below(1064)) - 20, static_cast<int32_t>(Below(788)) - 20};
    }

    uint32_t AllowedDestinations(Game& game) {
        uint32_t n = 0;
        const auto consider = [&](Point p) {
            TrackHover(game, p.x, p.y);
            if (game.state.hoverPile && DropAllowed(game)) allowed_[n++] = p;
        };
        for (uint32_t t = 0; t < game.layout.targetCount; ++t)
            consider(TargetPoint(game, t));
        for (uint32_t w = 0; w < game.layout.workPileCount; ++w)
            consider({WorkLeft(game, w) + 10, kWorkTopY + 10});
        return n;
    }

    Point Source(const Game& game) {
        const uint32_t roll = Below(20);
        if (roll == 0) return Anywhere();
        if (roll == 1) return OpenPoint(game);
        if (roll == 2 && game.layout.targetCount > 0)
            return TargetPoint(game, Below(game.layout.targetCount));
        const uint32_t i = Below(game.layout.workPileCount);
        const Pile pile = game.table.PileAt(WorkPile(i));
        const uint32_t length = pile.Length();
        if (length == 0) return WorkCardPoint(game, i, 0);
        // Mostly a face-up card, sometimes any card.
        uint32_t firstUp = 0;
        while (firstUp < length && !pile.At(firstUp).FaceUp())
            ++firstUp;
        if (firstUp == length || Below(4) == 0) return WorkCardPoint(game, i, Below(length));
        return WorkCardPoint(game, i, firstUp + Below(length - firstUp));
    }

    Point Destination(const Game& game) {
        const uint32_t roll = Below(20);
        if (roll == 0) return Anywhere();
        if (roll < 5 && game.layout.targetCount > 0)
            return TargetPoint(game, Below(game.layout.targetCount));
        return WorkTopPoint(game, Below(game.layout.workPileCount));
    }

    std::mt19937 rng_;
    std::array<Point, kTargetPileCount + kWorkPileCount> allowed_{};
};

}  // namespace dh::test
