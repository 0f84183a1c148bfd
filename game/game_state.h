// Score, seconds and the clock of the game being played.
//
// The score and the seconds are changed by the main thread (moves) and by the tick thread (time
// and its penalty), so they are atomics and every change of the score is one indivisible
// read-modify-write; a decrease stops at 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "game/table.h"

namespace dh {

inline constexpr uint8_t kClockHeldBit = 0x01;
inline constexpr uint32_t kPenaltyPeriod = 10;

struct GameState {
    std::atomic<uint32_t> score{0};
    std::atomic<uint32_t> seconds{0};
    std::atomic<uint32_t> penaltyCountdown{kPenaltyPeriod};
    // Bit 0 is ClockHeld: time and penalty do not run.
    std::atomic<uint8_t> clockState{kClockHeldBit};
    // Taken by the time tick for its whole step and by whoever holds the clock, so that a tick
    // that saw the clock running cannot count a second into a game that has just been reset.
    std::mutex clockMutex;
    // Turn a face-down work-pile top card up by itself after a move (an option of the settings).
    bool autoTurn = false;
    // The target or work pile under the pointer while cards are lifted, and its frame's corner.
    std::optional<PileId> hoverPile;
    uint32_t hoverX = 0;
    uint32_t hoverY = 0;

    bool ClockHeld() const { return (clockState.load() & kClockHeldBit) != 0; }
};

inline void ScoreAdd(std::atomic<uint32_t>& score, uint32_t points) {
    score.fetch_add(points);
}

// Subtracts `points`, stopping at 0, as one indivisible update.
inline void ScoreSubtractFloored(std::atomic<uint32_t>& score, uint32_t points) {
    uint32_t old = score.load();
    while (!score.compare_exchange_weak(old, old > points ? old - points : 0)) {
    }
}

}  // namespace dh
