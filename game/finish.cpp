#include "game/finish.h"

#include <optional>

#include "game/runs.h"
#include "game/table_moves.h"
#include "game/time_score.h"

namespace dh {

std::optional<uint32_t> TargetTaking(const Game& game, CardCode card) {
    for (uint32_t i = 0; i < game.layout.targetCount; ++i) {
        const Pile target = game.table.PileAt(TargetPile(i));
        if (target.Empty() ? card.IsAce()
                           : card.SuitOf() == target.Top().SuitOf() &&
                                 card.Rank() == target.Top().Rank() + 1) {
            return i;
        }
    }
    return std::nullopt;
}

namespace {
// One card from the first source that fits onto its target; false when none fits.
bool CardToTargetPlace(Game& game) {
    for (uint32_t s = 0; s <= kWorkPileCount; ++s) {
        const PileId sourceId = s < kWorkPileCount ? WorkPile(s) : kOpenPile;
        Pile source = game.table.PileAt(sourceId);
        if (source.Empty()) continue;
        const CardCode card = source.Top();
        const std::optional<uint32_t> target = TargetTaking(game, card);
        if (!target) continue;
        // Targets show their cards by pile kind; the finish stores them without the bit.
        game.table.Target(*target).Append({static_cast<uint8_t>(card.Value())});
        ScoreGain(game, kPointsToTarget);
        source.CutAt(source.Length() - 1);
        return true;
    }
    return false;
}

void StepWait(Game& game) {
    while (game.finishSteps.load() == 0)
        game.presentation->FinishWait();
    game.finishSteps.store(0);
    game.presentation->FrameShow();
}
}  // namespace

bool AutoEndPossible(Game& game) {
    if (game.layout.targetCount == 0) return false;
    bool possible = true;
    for (uint32_t i = 0; i < kWorkPileCount && possible; ++i) {
        for (CardCode card : game.table.Work(i).Cards()) {
            if (!card.FaceUp()) {
                possible = false;
                break;
            }
        }
    }
    game.statusLine.RemarkShow(possible);
    return possible;
}

bool AutomaticFinish(Game& game) {
    if (!game.table.Lifted().Empty() || !AutoEndPossible(game)) return false;
    {
        const ClockHold held(game);
        game.finishSteps.store(0);
        game.presentation->FinishTickStart();
        uint32_t failures = 0;
        TableBlock& table = game.table;
        while (failures < 2) {
            if (CardToTargetPlace(game)) {
                failures = 0;
                StepWait(game);
                continue;
            }
            const uint32_t stockLength = table.Stock().Length();
            if (stockLength > 0) {
                CardsMove(table, Position{kStock, static_cast<uint8_t>(stockLength - 1)}, 1,
                          Position{kOpenPile, static_cast<uint8_t>(table.Open().Length())});
                continue;
            }
            if (!table.Open().Empty()) {
                ScoreLose(game, kPointsRedeal);
                PileTurnOver(table, kOpenPile, kStock);
            }
            ++failures;
        }
        game.presentation->FinishTickStop();
        // The last frame is still shown with the clock held: a tick during it must not count a
        // second (or charge the penalty) after the game is over.
        game.presentation->FrameShow();
    }
    // The clock is back as it was just before the win check, whose victory screen holds it again.
    WinCheck(game);
    return true;
}

void FinishTick(Game& game) {
    game.finishSteps.fetch_add(1);
}

}  // namespace dh
