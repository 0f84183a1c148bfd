// The table on the screen: one list of draw records, rebuilt from scratch every frame.
//
// The game never draws incrementally. Each pass of the main loop describes the whole table as
// records, bottom to top: the background, the stock, the open pile, the target piles, the work
// piles, the frame around the pile the lifted cards would be dropped on, the keyboard's frame
// around the focused pile (game/table_focus.h) while the keys steer, the eight buttons with the
// hovered one bobbing and glowing and its hint box, the lifted cards with their shadow (zooming
// if the option is on), the pointer, and the end mark; Build writes each of these layers with a
// function of its own, in that order, over one context of the frame's inputs. The screen update
// compares that list with the previous frame's and redraws only what differs, so rebuilding
// everything costs little and no part of the table can go stale.
//
// TableDrawing owns the list's buffer, sized once for the largest frame there can be (every card
// of two decks on the work piles, every lifted card zoomed, all the fixed records), and what must
// persist from frame to frame: the hint picture with its text, the pile framed last frame, the
// button revisions last drawn and the zoomed card pictures of the current drag. Everything else is
// handed in per frame, so that tests can build a frame from any state and run its records onto a
// picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/game.h"
#include "game/language.h"
#include "game/screen_size.h"
#include "game/ui/buttons/button_bar.h"
#include "game/ui/card_images.h"
#include "game/ui/table/hint.h"
#include "game/ui/table/zoom_cache.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/window_object.h"
#include "platform/memory.h"

namespace dh {

// The table window: the screen below the title bar.
inline constexpr uint32_t kTableWidth = kScreenWidth;
inline constexpr uint32_t kTableHeight = kScreenHeight - kWindowTitleHeight;

// Record lengths of the codes the table uses (a test holds them to the draw-record table).
inline constexpr uint32_t kTableImageRecord = 25;   // image copy
inline constexpr uint32_t kTableScaledRecord = 43;  // scaled copy
inline constexpr uint32_t kTableFillRecord = 21;    // averaged fill
inline constexpr uint32_t kTableEndMark = 8;        // the writer's end mark

// The largest frame: background, stock, open pile, eight targets, every card of two decks on the
// work piles, two records per button, the hint and the pointer as image copies; the highlight, the
// focus frame and the shadow (two pieces while zooming); every lifted card as a scaled copy; the
// end mark.
inline constexpr uint32_t kTableCardsMost = 104;
inline constexpr uint32_t kTableImageRecordsMost =
    1 + 1 + 1 + kTargetPileCount + kTableCardsMost + 2 * kButtonCount + 1 + 1;
inline constexpr uint32_t kTableListCapacity = kTableImageRecordsMost * kTableImageRecord +
                                               4 * kTableFillRecord +
                                               kLiftedCapacity * kTableScaledRecord + kTableEndMark;

// What the frame shows besides the game, owned by the caller for as long as the list is shown.
struct TableScene {
    const CardImageTable* cards = nullptr;
    const ButtonBar* buttons = nullptr;
    ImageView background;  // the variation's picture, kTableWidth x kTableHeight
    ImageView pointer;     // "System\Mouse.TGA"
    // The hints are written in the message boxes' plain font (font 4 in yellow).
    const Font* hintFont = nullptr;
};

// What the hint frames: the cards to lift (from `index` of pile `from` up) and the pile to drop
// them on, or the stock alone when the next move is a click on it.
struct HintMark {
    bool stock = false;
    PileId from = 0;
    uint8_t index = 0;
    PileId to = 0;
    friend constexpr bool operator==(const HintMark&, const HintMark&) = default;
};

// This frame's inputs.
struct TableFrameInput {
    int32_t mouseX = 0, mouseY = 0;  // table-window coordinates
    uint32_t hoveredButton = 0;      // 1..8, 0 for none
    // The buttons' availability tests in button order; a button that fails is drawn dimmed.
    std::array<bool, kButtonCount> available{};
    bool zoom = false;            // the option: lifted cards grow
    bool roundedBorders = false;  // the option: cards drawn with their black surround see-through
    Language language = Language::German;
    uint32_t nowMs = 0;            // the millisecond counter (TickCountRead)
    uint8_t animationCounter = 0;  // the counter's byte as last written by its tick handler
    uint32_t depth = 24;           // the screen's depth, for the fill colours' packing
    std::optional<HintMark> hint;  // framed in the drop frame's blue while it is shown
};

struct TableFrameResult {
    // False when a record did not fit; the list then ends at the last one that did.
    bool complete = true;
    // The framed pile is another than last frame's (or the frame came or went).
    bool highlightChanged = false;
};

class TableDrawing {
  public:
    // Null when the buffer cannot be had.
    static std::optional<TableDrawing> Create();

    // The records, to be installed as the table window's draw list. The buffer never moves.
    std::span<uint8_t> List() { return list_.Bytes(); }
    // Bytes of records the last build wrote (end mark not counted).
    size_t Used() const { return used_; }

    // Writes the whole frame. `zoom` is the game's zoom state (game.liftZoom), which the lifted
    // cards advance while zooming is on; nothing else of the game is changed.
    TableFrameResult Build(const Game& game, LiftZoom& zoom, const TableScene& scene,
                           const TableFrameInput& input);

    // The card pictures changed (a new card set): zoomed pictures made from the old ones go.
    void CardPicturesChanged() { zoomCache_.Clear(); }

  private:
    explicit TableDrawing(MemBlock list) : list_(std::move(list)) {}

    MemBlock list_;
    size_t used_ = 0;
    HintBox hint_;
    std::optional<PileId> highlighted_;
    std::optional<FocusBox> focusFramed_;
    std::optional<HintMark> hinted_;
    std::array<uint32_t, kButtonCount> buttonRevisions_{};
    ZoomCache zoomCache_;
};

// One frame: builds the list (the colours packed for the screen's depth), asks for a full redraw
// when the framed pile changed, and brings the screen up to date. False when the list was cut
// short.
bool DrawFrame(TableDrawing& drawing, const Game& game, LiftZoom& zoom, const TableScene& scene,
               TableFrameInput input, WindowCallbacks callbacks = WindowCallbacks::Run);

}  // namespace dh
