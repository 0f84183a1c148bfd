// The highscore lists as the victory box and the list box see them: whether a score enters the
// list, where it goes, and the two columns of text the list box shows.
//
// A score enters only when it beats place 10; a tie is not enough. The new entry goes right below
// the last place whose score is at least as high, so among equal scores the older one stays in
// front, and everything from there down moves one place, place 10 falling off.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/language.h"
#include "game/ui/settings/settings.h"
#include "game/variation.h"

namespace dh {

// Whether `score` is greater than place 10's score of `variation`.
bool HighscoreQualifies(const SettingsBlock& settings, Variation variation, uint32_t score);

// Enters `name` (at most 20 bytes are taken; it ends at its first zero byte) with `score` and
// returns its place, 0 being the best.
uint32_t HighscoreInsert(SettingsBlock& settings, Variation variation, uint32_t score,
                         std::span<const uint8_t> name);

// One column of the list box as a dialog text: its head, an empty line, then the ten values, one
// a line, ended by a zero byte.
struct HighscoreColumn {
    // Head (6) + 2 breaks + 10 x (20 + 1) + terminator, with room to spare.
    std::array<uint8_t, 256> bytes{};
    uint32_t length = 0;  // without the terminator
};

// The names column (head "Name") and the scores column ("Punkte" / "Points"), scores in decimal
// without padding. Bytes below 0x20 in a name (only a damaged file has them) show as blanks.
HighscoreColumn HighscoreNamesColumn(const SettingsBlock& settings, Variation variation,
                                     Language language);
HighscoreColumn HighscoreScoresColumn(const SettingsBlock& settings, Variation variation,
                                      Language language);

}  // namespace dh
