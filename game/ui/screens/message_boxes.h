// The game's message boxes, each opened, answered and closed in one call (dialog.h tells how a
// box works).
//
//   LogoShow          at start-up, over an empty table: the logo until a press, a key, or 3072 ms
//   AboutShow         the maker and version on the parchment
//   HelpShow          the rules of the game on the parchment
//   DealWarningShow   a Spider row cannot be dealt onto an empty work pile
//   VictoryShow       the game is won; a score above the list's tenth takes a name (victory.cpp)
//   HighscoresShow    the current variation's list of ten
//   HintLostShow      the hint's answer when the game can no longer be won
//
// All but the victory box with its name entry close on a press of the left button or any key.
// Texts are taken in the language of the moment.
#pragma once

#include <span>

#include "game/ui/dialogs/dialog_text.h"

namespace dh {

struct GameSession;

// The common form of a box that only tells: the picture `picture` with `records` written on it,
// shown until a press or a key, then closed. `name` is the box's name for the driver's `state`.
void MessageShow(GameSession& session, const char* picture, const char* name,
                 std::span<const DialogTextRecord> records);

void LogoShow(GameSession& session);
void AboutShow(GameSession& session);
void HelpShow(GameSession& session);
void DealWarningShow(GameSession& session);
void VictoryShow(GameSession& session);
void HighscoresShow(GameSession& session);
void HintLostShow(GameSession& session);

}  // namespace dh
