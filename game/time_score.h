// Points and time.
//
// The score is the one value both threads change: moves, undo and redo on the main thread, the
// time penalty on the tick thread. Every change is one indivisible read-modify-write of the atomic
// (a compare-and-swap loop for the decrease that stops at 0), so no change is lost or torn. Undo
// and redo set the score outright to the value their record remembers; a penalty that struck in
// between is taken back with the move, as the player expects of an undo.
//
// The clock runs from the first press of a game and stands still while ClockHeld is set: from a
// new deal to the first press, and while a modal screen (pause, menu, dialogs, the victory screen,
// the automatic finish) is open. Such a screen keeps the clock state byte, holds the clock and
// puts the byte back when it closes (ClockHold).
#pragma once

#include <cstdint>

#include "game/game.h"

namespace dh {

inline constexpr uint32_t kPointsTurn = 5;           // a face-down work-pile card turned
inline constexpr uint32_t kPointsToTarget = 10;      // onto a target, from any other pile
inline constexpr uint32_t kPointsTargetToWork = 15;  // lost: from a target down to a work pile
inline constexpr uint32_t kPointsOpenToWork = 5;     // from the open pile to a work pile
inline constexpr uint32_t kPointsRunRemoved = 100;   // a completed run taken off
inline constexpr uint32_t kPointsRedeal = 100;       // lost: the open pile turned back
inline constexpr uint32_t kPointsTimePenalty = 2;    // lost every tenth running second
inline constexpr uint32_t kTimeTickPeriodMs = 1024;  // TimeTick's rate
inline constexpr uint32_t kFinishTickPeriodMs = 34;  // FinishTick's rate

// The score into both status texts, and a redraw (main thread).
void ShowScore(Game& game);
// ShowScore, then the seconds into both time fields.
void ShowScoreAndTime(Game& game);

// Score changes of the main thread, each followed by ShowScore.
void ScoreGain(Game& game, uint32_t points);
void ScoreLose(Game& game, uint32_t points);  // stops at 0
void ScoreSet(Game& game, uint32_t score);

// The periodic time handler (tick thread, every 1024 ms): unless the clock is held, counts the
// penalty down (2 points every tenth call, not below 0) and the seconds up; then writes the
// seconds into the status line and raises its redraw flag. Never calls the presentation.
void TimeTick(Game& game);

// Holds the clock for a modal screen and puts the state byte back as it was when it ends.
class ClockHold {
  public:
    explicit ClockHold(Game& game);
    ~ClockHold();
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

  private:
    Game& game_;
    uint8_t saved_;
};

}  // namespace dh
