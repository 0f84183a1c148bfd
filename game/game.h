// The game being played: its variation, layout, table, score and clock, the generator, the two
// histories, the status line and the zoom state of the lifted cards.
//
// One Game lives for the whole run. NewGame deals the current variation afresh; ChooseVariation
// switches the variation and deals. Neither can fail: the deck and the piles are fixed-size data,
// and every deal fits its piles.
//
// The rules engine around it (move_rules.h, stock.h, runs.h, undo_redo.h, finish.h,
// time_score.h) is driven by the main loop through a handful of entry points: PressOnTable,
// DropLifted and TrackHover for the pointer, the focus's moves for the keys (table_focus.h, which
// come down to PressOnCard and DropLiftedOn), Undo, Redo and AutomaticFinish for the buttons,
// TimeTick and FinishTick from the tick thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/game_state.h"
#include "game/history.h"
#include "game/history_counts.h"
#include "game/presentation.h"
#include "game/status_line.h"
#include "game/table.h"
#include "game/table_focus.h"
#include "game/variation.h"

namespace dh {

// The size of one card as drawn, which all positions and hit tests use. A card set sets it.
struct CardSize {
    uint32_t width = 90;
    uint32_t height = 132;
};

// How far the lifted cards have grown while zooming: extra width and height as unsigned 16.16
// fixed-point numbers and the time of the last zoom step in milliseconds. The table drawing grows
// it; every lift and every drop sets all of it back, so the next lift zooms from the start.
struct LiftZoom {
    uint32_t extraWidth = 0;
    uint32_t extraHeight = 0;
    uint32_t lastStepMs = 0;

    void Reset() { *this = LiftZoom{}; }
    friend constexpr bool operator==(const LiftZoom&, const LiftZoom&) = default;
};

struct LiftGrab {
    int32_t dx = 0;
    int32_t dy = 0;
};

struct Game {
    explicit Game(Presentation& shown) : presentation(&shown) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Presentation* presentation;
    Variation variation = Variation::Klondike;
    TableLayout layout;
    TableBlock table;
    GameState state;
    uint32_t seed = 0;
    CardSize card;

    HistoryStack undoHistory;
    HistoryStack redoHistory;
    HistoryCountTexts historyTexts;
    StatusLine statusLine;
    LiftZoom liftZoom;
    // Where the lifted cards' top-left corner lies relative to the pointer: the offset at the
    // moment of the press, recorded by every lift, so the cards never jump under the pointer.
    LiftGrab liftGrab;
    // The keyboard's place on the table (table_focus.h).
    TableFocus focus;
    // Counted up by FinishTick, waited on and cleared by the automatic finish.
    std::atomic<uint32_t> finishSteps{0};
};

// Resets score and clock (held until the first press), empties the table and deals the current
// variation from the generator, empties both histories and shows the short status line with
// 0 points and 0 seconds.
void NewGame(Game& game);

// Switches to variation v and deals a new game; choosing the variation being played changes
// nothing.
void ChooseVariation(Game& game, Variation v);

}  // namespace dh
