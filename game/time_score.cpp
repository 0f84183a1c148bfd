/*
 * Keeps the score and the running seconds and puts them into the status line. The main-thread
 * helpers change the atomic score and then show it. TimeTick runs on the tick thread, advances the
 * seconds and takes the periodic penalty. TimeTick and the ClockHold constructor both take
 * clockMutex, so a hold cannot set its bit between TimeTick's check and its updates.
 */
#include "game/time_score.h"

namespace dh {

void ShowScore(Game& game) {
    game.statusLine.ScoreWrite(game.state.score);
}

void ShowScoreAndTime(Game& game) {
    game.statusLine.ScoreWrite(game.state.score);
    game.statusLine.SecondsWrite(game.state.seconds.load());
}

void ScoreGain(Game& game, uint32_t points) {
    ScoreAdd(game.state.score, points);
    ShowScore(game);
}

void ScoreLose(Game& game, uint32_t points) {
    ScoreSubtractFloored(game.state.score, points);
    ShowScore(game);
}

void ScoreSet(Game& game, uint32_t score) {
    game.state.score.store(score);
    ShowScore(game);
}

void TimeTick(Game& game) {
    GameState& state = game.state;
    const std::lock_guard clock(state.clockMutex);
    if (!state.ClockHeld()) {
        // Only this handler counts the penalty down (NewGame resets it), so load and store
        // suffice here; the score itself changes by one indivisible update.
        const uint32_t left = state.penaltyCountdown.load();
        // Treating 0 like 1 means a countdown left at 0 takes the penalty on this tick instead of
        // wrapping to a huge value through left - 1.
        if (left <= 1) {
            state.penaltyCountdown.store(kPenaltyPeriod);
            ScoreSubtractFloored(state.score, kPointsTimePenalty);
            game.statusLine.ScoreWrite(state.score);
        } else {
            state.penaltyCountdown.store(left - 1);
        }
        state.seconds.fetch_add(1);
    }
    // The seconds are written even while the clock is held, so the field is refreshed either way.
    game.statusLine.SecondsWrite(state.seconds.load());
}

ClockHold::ClockHold(Game& game) : game_(game) {
    const std::lock_guard clock(game.state.clockMutex);
    // fetch_or returns the byte as it was. A nested hold saves a byte that already has the bit
    // set, so its end leaves the outer hold in force, provided holds end in reverse order.
    saved_ = game.state.clockState.fetch_or(kClockHeldBit);
}

ClockHold::~ClockHold() {
    game_.state.clockState.store(saved_);
}

}  // namespace dh
