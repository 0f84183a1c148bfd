// The move rules: what a press on the table does, where lifted cards may be dropped, the pile
// under the pointer, and the automatic turn.
//
// A move is two button changes. The press (PressOnTable) clicks the stock, lifts the face-up
// cards from the pressed card upwards into the lifted cards (when the variation's lift check
// allows), or turns a face-down top card. The next change, normally the release, drops the lifted
// cards (DropLifted): on the target pile or work pile under the pointer when the drop rule holds,
// otherwise back where they came from. An allowed drop writes a history record first, empties the
// redo history, scores, and runs the automatic turn. Both end with the end-of-move checks:
// the variation's after-move check (completed runs), the automatic-end test and, when that holds,
// the win check.
//
// A drop that would pass the destination's capacity is refused like any drop that breaks a rule
// (the cards go back, no record, no points); DropAllowed says so too, so the frame turns red. Only
// a Spider work pile can get there (58 cards), by long building after all deals.
//
// Every lift and every drop resets the lifted-card zoom, so the next lift zooms from the start.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game.h"

namespace dh {

// The main loop's entry points. `buttons` is the pointer's button state; 1 is the left button
// alone, the only state that presses.
void PressOnTable(Game& game, int32_t x, int32_t y, uint8_t buttons);
void DropLifted(Game& game, int32_t x, int32_t y);
void TrackHover(Game& game, int32_t x, int32_t y);
// The keyboard's way to the same moves, by pile instead of by place. PressOnCard is a press on
// card `at` (index 0 for the stock and the top-row piles, whose top card answers): the stock
// action, a lift with the same checks, the turn of a face-down top card. DropLiftedOn drops the
// lifted cards on `pile` as a release over it would; on none (or a pile that takes nothing) they
// go back where they came from.
void PressOnCard(Game& game, Position at);
void DropLiftedOn(Game& game, std::optional<PileId> pile);
// May the lifted cards go on the hovered pile? (For the blue or red frame.)
bool DropAllowed(const Game& game);

// The lift checks: may the cards from the face-up work-pile card at `at` to the top be lifted?
bool LiftAny(const TableBlock& table, Position at);
bool LiftSameSuitRun(const TableBlock& table, Position at);
bool LiftAnySuitRun(const TableBlock& table, Position at);
bool LiftCheckRun(const Game& game, Position at);

// The drop rules for the lifted cards on target pile i / work pile i (capacity included).
bool TargetRuleHolds(const Game& game, uint32_t i);
bool WorkRuleHolds(const Game& game, uint32_t i);

// What came before an automatic turn: an action that wrote a history record (the turn is then
// undone together with it), or one that wrote none (a refused drop, cards put back), after which
// the turn is recorded as an action of its own.
enum class TurnCause : uint8_t { RecordedAction, UnrecordedAction };
// Turns the top card of the first work pile whose top is face down (+5), when the option is on.
void AutoTurnStep(Game& game, TurnCause cause);
// Switches the automatic turn option; the presentation saves it and renames the menu entry.
void ToggleAutoTurn(Game& game);

// The checks that end every press and every drop: after-move check, automatic-end test, and the
// win check when the automatic end is possible.
void EndOfMoveChecks(Game& game);

}  // namespace dh
