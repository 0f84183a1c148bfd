// The status line: points, time and the automatic-end remark, in both languages.
//
// Each language's text is a 32-bit length and up to 56 code page 437 characters:
//
//   Punkte:       Zeit:      (Automatisches Beenden möglich)
//   Points:       Time:      (Automatic end is possible)
//   0       8    13      20   25
//
// The score field (characters 8-12) and the time field (20-24) are written by FormatDecimal5; the
// remark is shown by setting the length to the full text (56 / 52) instead of 25.
//
// Two threads write these texts: the main thread after every score change, the tick thread once
// a second for the time and the penalty. A small lock makes every field write whole, and the score
// is read under that lock, so whichever thread writes last writes the newest score: the line
// cannot be left showing an older score than the one held. The tick thread never calls the
// presentation; it raises an atomic redraw flag that the main loop reads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "game/language.h"

namespace dh {

inline constexpr uint32_t kStatusLineCapacity = 56;
inline constexpr uint32_t kStatusLineShort = 25;
inline constexpr uint32_t kStatusScoreField = 8;
inline constexpr uint32_t kStatusTimeField = 20;

struct StatusText {
    uint32_t length = 0;
    std::array<uint8_t, kStatusLineCapacity> chars{};
};

class StatusLine {
  public:
    // Both texts with blank number fields, in the short form.
    StatusLine();

    // Writes the score as it is at this moment into both score fields.
    void ScoreWrite(const std::atomic<uint32_t>& score);
    void SecondsWrite(uint32_t seconds);
    // Shows or hides the automatic-end remark; true when that changed the line.
    bool RemarkShow(bool shown);
    bool RemarkShown() const;

    // A copy of one language's text, whole.
    StatusText Text(Language language) const;

    // Raised by every change (from either thread), taken by the main loop when it draws.
    std::atomic<bool> redrawRequested{false};

  private:
    mutable std::mutex mutex_;
    std::array<StatusText, kLanguageCount> texts_;
};

}  // namespace dh
