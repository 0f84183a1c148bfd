// The undo and redo history.
//
// Every change of the table that the player causes, and every automatic consequence of it (the
// automatic turn of a face-down card, a completed run taken off), is written as one record onto
// the undo history before it is carried out. A record names positions as plain numbers (pile x
// 256 + index, see Position::Pack), never addresses, and remembers the score from before its
// action, so that taking it back restores the score exactly.
//
// Records that one action writes form a chain: a move, the automatic turn it caused, the run it
// completed and the turn after that run. Undo takes records back while the one it just took back
// was an automatic consequence (AutoTurned, RunRemoved), so the chain goes back to the action that
// caused it in one step; each record taken back moves onto the redo history with the score of
// that moment. Redo carries records out again and goes on while the next redo record is an
// automatic consequence, so one Redo repeats exactly what one Undo took back.
//
// Storage: each history is a stack of 13-byte records (From, To, ScoreBefore as little-endian
// u32, then Kind) in one platform memory block. The first push takes room for 4096 records; a full
// block is replaced by one twice its size, the records copied over, the old block given back.
// Clearing keeps the block. When no block can be had, the record is lost; the records under it
// would then describe a table that no longer follows from them, so they are dropped as well and
// the history starts afresh with the next record (the game itself goes on undisturbed).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/memory.h"

namespace dh {

// Kind values; 1..104 mean MoveCards of that many cards.
inline constexpr uint8_t kKindTurnByClick = 0x00;
inline constexpr uint8_t kKindRunRemoved = 0xFC;
inline constexpr uint8_t kKindRowDealt = 0xFD;
inline constexpr uint8_t kKindAutoTurned = 0xFE;
inline constexpr uint8_t kKindStockRefilled = 0xFF;
inline constexpr uint8_t kKindMoveCardsMax = 104;

constexpr bool IsMoveCards(uint8_t kind) {
    return kind >= 1 && kind <= kKindMoveCardsMax;
}
// The records that an action writes after its own and that Undo and Redo take along with it.
constexpr bool IsAutomaticConsequence(uint8_t kind) {
    return kind == kKindAutoTurned || kind == kKindRunRemoved;
}

struct HistoryRecord {
    uint32_t from = 0;  // a packed position, or the number of cards for RowDealt
    uint32_t to = 0;    // a packed position, 13 for RunRemoved, 0 for turns and deals
    uint32_t scoreBefore = 0;
    uint8_t kind = 0;

    friend constexpr bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

inline constexpr uint32_t kHistoryRecordBytes = 13;
inline constexpr uint32_t kHistoryFirstRoom = 4096;

class HistoryStack {
  public:
    // False when the record could not be stored (no memory); the history is then empty.
    bool Push(const HistoryRecord& record);
    std::optional<HistoryRecord> Pop();
    std::optional<HistoryRecord> Peek() const;
    // The record `index` places above the bottom one (0 is the oldest); none past the top.
    std::optional<HistoryRecord> At(uint32_t index) const;
    void Clear() { count_ = 0; }

    uint32_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Records the current block holds before it must grow.
    uint32_t Room() const { return room_; }

  private:
    bool Grow();
    HistoryRecord Read(uint32_t index) const;

    MemBlock block_;
    uint32_t count_ = 0;
    uint32_t room_ = 0;  // whole records in block_
};

}  // namespace dh
