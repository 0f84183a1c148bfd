#include "game/ui/table/table_drawing.h"

#include <algorithm>

#include "game/move_rules.h"
#include "game/table_focus.h"
#include "game/table_geometry.h"
#include "game/ui/buttons/button_hints.h"
#include "game/ui/table/animation.h"
#include "game/ui/table/zoom.h"
#include "game/ui/table/zoom_cache.h"
#include "gfx/colour.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"

namespace dh {

namespace {

// The frame around the drop target stands this far outside the pile on every side.
inline constexpr int32_t kHighlightMargin = 2;
// The keyboard's focus frame: a steady gold, averaged like the drop frame, apart from its blue and
// red and from every felt and card face.
inline constexpr uint32_t kFocusColour = 0xFFD700;
// The brightness the pulsing colours start from.
inline constexpr uint32_t kPulseBase = 128;
// The hovered button bobs between this many pixels up and (7 - this) down.
inline constexpr int32_t kBobHeight = 4;
// The shadow lies this far right of and below the lifted cards and is this much longer per card
// after the first.
inline constexpr int32_t kShadowOffset = 15;
inline constexpr int32_t kShadowPerCard = 15;

// The picture a card shows where face-down cards show the back.
uint32_t SlotShown(CardCode card) {
    return card.FaceUp() ? card.Value() : static_cast<uint32_t>(kCardSlotBack);
}

const Image* SlotPicture(const CardImageTable* cards, uint32_t slot) {
    if (cards == nullptr || slot >= kCardSlots || !cards->slots[slot]) return nullptr;
    return &cards->slots[slot];
}

void PictureAdd(DrawListWriter& out, const Image& picture, int64_t x, int64_t y, uint16_t flags) {
    out.Image(RecClampS16(x), RecClampS16(y), picture.Width(), picture.Height(), picture.Object(),
              flags);
}

void CardAdd(DrawListWriter& out, const CardImageTable* cards, uint32_t slot, int64_t x, int64_t y,
             uint16_t flags) {
    if (const Image* picture = SlotPicture(cards, slot)) PictureAdd(out, *picture, x, y, flags);
}

// The frame's height on a work pile: one card, the margins, and the pile's own fanning up to its
// last card.
int32_t HighlightHeight(const Game& game, PileId pile) {
    int32_t height = CardHeight(game) + 2 * kHighlightMargin;
    if (PileKindOf(pile) == PileKind::Work) {
        const Pile cards = game.table.PileAt(pile);
        if (!cards.Empty()) height += WorkCardTop(cards, cards.Length() - 1) - kWorkTopY;
    }
    return height;
}

struct ZoomedCard {
    const Image* source = nullptr;
    int64_t y = 0;
    uint16_t w = 0, h = 0;
};

// The lifted cards while zooming, fanned out as on a pile.
struct ZoomedRun {
    std::array<ZoomedCard, kLiftedCapacity> cards{};
    size_t count = 0;
    // Every card is drawn, all of one size: together they cover one rectangle.
    bool uniform = true;
};

ZoomedRun ZoomedRunPlan(const CardImageTable* cards, const Pile& up, int64_t top, int64_t width,
                        int64_t height, uint32_t extraWidth, uint32_t extraHeight) {
    ZoomedRun run;
    const std::span<const CardCode> hand = up.Cards();
    run.count = std::min(hand.size(), run.cards.size());
    int64_t y = top;
    for (size_t i = 0; i < run.count; ++i) {
        ZoomedCard& z = run.cards[i];
        z.y = y;
        y += hand[i].FaceUp() ? kFanFaceUp : kFanFaceDown;
        const uint32_t slot = SlotShown(hand[i]);
        const Image* picture = SlotPicture(cards, slot);
        if (picture == nullptr) {
            run.uniform = false;
            continue;
        }
        // The built-in set keeps its pictures at twice the table size; zooming from them keeps
        // the detail a scaled-up table picture would lose.
        const Image& full = cards->fullSize[slot];
        const bool fromFull = cards->fullSizeUsed && full;
        z.source = fromFull ? &full : picture;
        z.w = RecClampU16(fromFull ? full.Width() / 2 + int64_t{extraWidth} : width);
        z.h = RecClampU16(fromFull ? full.Height() / 2 + int64_t{extraHeight} : height);
        if (z.w != run.cards[0].w || z.h != run.cards[0].h) run.uniform = false;
    }
    return run;
}

// Where the next card certainly hides the rest of a card (drawn opaque, no narrower, reaching no
// less far down) only the strip that stays visible is listed: the screen update then has fewer
// pieces to cut and compare; the pixels are the same.
// Once fully grown, the cards come from `cache` (when it can hold them) as plain image copies.
void ZoomedRunAdd(DrawListWriter& out, const ZoomedRun& run, int64_t left, uint16_t flags,
                  ZoomCache* cache) {
    for (size_t i = 0; i < run.count; ++i) {
        const ZoomedCard& z = run.cards[i];
        if (z.source == nullptr) continue;
        uint16_t drawnHeight = z.h;
        if (i + 1 < run.count && (flags & kDrawTransparent) == 0) {
            const ZoomedCard& next = run.cards[i + 1];
            if (next.source != nullptr && next.w >= z.w && next.y + next.h >= z.y + z.h) {
                drawnHeight = RecClampU16(std::min<int64_t>(z.h, next.y - z.y));
            }
        }
        const Image& source = *z.source;
        if (const Image* cached = cache != nullptr ? cache->Picture(source, z.w, z.h) : nullptr) {
            out.Image(RecClampS16(left), RecClampS16(z.y), z.w, drawnHeight, cached->Object(),
                      flags);
            continue;
        }
        out.Scaled(RecClampS16(left), RecClampS16(z.y), z.w, drawnHeight, source.Pixels(),
                   static_cast<uint16_t>(source.Depth() - 1), source.Width(), source.Height(), z.w,
                   z.h, source.Palette(), flags);
    }
}

struct Box {
    int64_t x = 0, y = 0, w = 0, h = 0;
};

void FillAverageAdd(DrawListWriter& out, const Box& b, uint32_t colour) {
    if (b.w > 0 && b.h > 0)
        out.FillAverage(RecClampS16(b.x), RecClampS16(b.y), RecClampU16(b.w), RecClampU16(b.h),
                        colour);
}

// The shadow lies right of and below the cards. Under opaque cards it would only be drawn to be
// covered, and averaged fills are slow, so then only the parts that show are drawn: the strip
// right of the cards and the strip below them.
void ShadowAdd(DrawListWriter& out, const Box& shadow, const std::optional<Box>& cover) {
    if (!cover || shadow.x < cover->x || shadow.y < cover->y) {
        FillAverageAdd(out, shadow, 0);
        return;
    }
    const int64_t coverRight = cover->x + cover->w, coverBottom = cover->y + cover->h;
    const int64_t rightFrom = std::max(shadow.x, coverRight);
    FillAverageAdd(out, {rightFrom, shadow.y, shadow.x + shadow.w - rightFrom, shadow.h}, 0);
    const int64_t belowFrom = std::max(shadow.y, coverBottom);
    FillAverageAdd(out,
                   {shadow.x, belowFrom, std::min(shadow.x + shadow.w, coverRight) - shadow.x,
                    shadow.y + shadow.h - belowFrom},
                   0);
}

// What every layer of one frame reads: the frame's inputs and what follows from them once.
struct TableFrame {
    const Game& game;
    const TableScene& scene;
    const TableFrameInput& input;
    int32_t cardWidth = 0, cardHeight = 0;
    // The animation counter folded into its rise and fall (0..127).
    uint32_t pulse = 0;
    // Cards hang under the pointer.
    bool lifted = false;
};

TableFrame TableFrameMake(const Game& game, const TableScene& scene, const TableFrameInput& input) {
    return TableFrame{
        .game = game,
        .scene = scene,
        .input = input,
        .cardWidth = CardWidth(game),
        .cardHeight = CardHeight(game),
        .pulse = AnimationTriangle(input.animationCounter),
        .lifted = game.table.liftSource.has_value() && !game.table.PileAt(kLifted).Empty(),
    };
}

void BackgroundAdd(DrawListWriter& out, const TableFrame& frame) {
    const ImageView background = frame.scene.background;
    if (background) {
        out.Image(0, 0, background.Width(), background.Height(), background.Object());
    }
}

// The stock, the open pile and the target piles.
void TopRowAdd(DrawListWriter& out, const TableFrame& frame) {
    const Game& game = frame.game;
    const CardImageTable* cards = frame.scene.cards;
    const TableBlock& table = game.table;
    const Pile stock = table.PileAt(kStock);
    if (stock.Empty()) {
        CardAdd(out, cards, kCardSlotPlaceholder, StockLeft(game), kTopRowY, DrawMode(1));
    } else {
        CardAdd(out, cards, kCardSlotBack, StockLeft(game), kTopRowY, 0);
    }

    // The open pile and the targets show their top card's face even if it lies face down.
    const Pile open = table.PileAt(kOpenPile);
    if (!open.Empty()) CardAdd(out, cards, open.Top().Value(), OpenLeft(game), kTopRowY, 0);

    const uint32_t targets = std::min<uint32_t>(game.layout.targetCount, kTargetPileCount);
    for (uint32_t i = 0; i < targets; ++i) {
        const Pile pile = table.PileAt(TargetPile(i));
        const uint32_t slot = pile.Empty() ? kCardSlotPlaceholder + i % 4 : pile.Top().Value();
        CardAdd(out, cards, slot, TargetLeft(game, i), kTopRowY, 0);
    }
}

void WorkPilesAdd(DrawListWriter& out, const TableFrame& frame) {
    const Game& game = frame.game;
    const uint32_t workPiles = std::min<uint32_t>(game.layout.workPileCount, kWorkPileCount);
    for (uint32_t i = 0; i < workPiles; ++i) {
        int32_t y = kWorkTopY;
        for (const CardCode card : game.table.PileAt(WorkPile(i)).Cards()) {
            CardAdd(out, frame.scene.cards, SlotShown(card), WorkLeft(game, i), y, 0);
            y += card.FaceUp() ? kFanFaceUp : kFanFaceDown;
        }
    }
}

// The pulsing frame around the pile the lifted cards would be dropped on: blue where the drop is
// allowed, red where it is not. `framed` is the pile framed last frame and becomes this frame's;
// true when it changed (or the frame came or went).
bool DropFrameAdd(DrawListWriter& out, const TableFrame& frame, std::optional<PileId>& framed) {
    const Game& game = frame.game;
    const std::optional<PileId> now = frame.lifted ? game.state.hoverPile : std::nullopt;
    const bool changed = now != framed;
    framed = now;
    if (now && *now < kPileCount) {
        const uint32_t level = kPulseBase + frame.pulse;
        const uint32_t colour = DropAllowed(game) ? level : level << 16;
        out.FillAverage(RecClampS16(int64_t{game.state.hoverX} - kHighlightMargin),
                        RecClampS16(int64_t{game.state.hoverY} - kHighlightMargin),
                        RecClampU16(frame.cardWidth + 2 * kHighlightMargin),
                        RecClampU16(HighlightHeight(game, *now)),
                        ColourPack(frame.input.depth, colour));
    }
    return changed;
}

// The keyboard's frame around the focused pile (from the focused card up, on a work pile), while
// the focus is shown and carries nothing (carried cards have the drop frame on that pile instead).
// `framed` is the rectangle framed last frame and becomes this frame's; true when it changed.
bool FocusFrameAdd(DrawListWriter& out, const TableFrame& frame, std::optional<FocusBox>& framed) {
    const Game& game = frame.game;
    std::optional<FocusBox> now;
    if (game.focus.shown && !game.focus.carrying) {
        const FocusBox box = FocusBoxOf(game);
        now = FocusBox{box.x - kHighlightMargin, box.y - kHighlightMargin,
                       box.w + 2 * kHighlightMargin, box.h + 2 * kHighlightMargin};
    }
    const bool changed = now != framed;
    framed = now;
    if (now) {
        FillAverageAdd(out, Box{now->x, now->y, now->w, now->h},
                       ColourPack(frame.input.depth, kFocusColour));
    }
    return changed;
}

// The hint's frames, in the drop frame's pulsing blue: around the cards to lift and around the
// pile they go to, or around the stock. `shown` is last frame's hint; true when it changed.
bool MoveHintAdd(DrawListWriter& out, const TableFrame& frame, std::optional<HintMark>& shown) {
    const Game& game = frame.game;
    const std::optional<HintMark>& now = frame.input.hint;
    const bool changed = now != shown;
    shown = now;
    if (!now) return changed;
    const uint32_t colour = ColourPack(frame.input.depth, kPulseBase + frame.pulse);
    const auto box = [&](int64_t x, int64_t y, int64_t height) {
        out.FillAverage(RecClampS16(x - kHighlightMargin), RecClampS16(y - kHighlightMargin),
                        RecClampU16(frame.cardWidth + 2 * kHighlightMargin),
                        RecClampU16(height + 2 * kHighlightMargin), colour);
    };
    const auto pileBox = [&](PileId pile) {
        switch (PileKindOf(pile)) {
            case PileKind::Target:
                box(TargetLeft(game, pile - kTargetFirst), kTopRowY, CardHeight(game));
                return;
            case PileKind::Work:
                box(WorkLeft(game, pile - kWorkFirst), kWorkTopY,
                    HighlightHeight(game, pile) - 2 * kHighlightMargin);
                return;
            case PileKind::Stock:
                box(StockLeft(game), kTopRowY, CardHeight(game));
                return;
            case PileKind::Open:
                box(OpenLeft(game), kTopRowY, CardHeight(game));
                return;
            case PileKind::Lifted:
                return;
        }
    };
    if (now->stock) {
        pileBox(kStock);
        return changed;
    }
    if (PileKindOf(now->from) == PileKind::Work) {
        const Pile pile = game.table.PileAt(now->from);
        const int32_t top = WorkCardTop(pile, now->index);
        const int32_t bottom = WorkCardTop(pile, pile.Length() - 1) + CardHeight(game);
        box(WorkLeft(game, now->from - kWorkFirst), top, bottom - top);
    } else {
        pileBox(now->from);
    }
    pileBox(now->to);
    return changed;
}

// The eight buttons: an unavailable one dimmed, the hovered one bobbing with its glow pulsing
// over it. `revisions` holds the button revisions last drawn.
void ButtonsAdd(DrawListWriter& out, const TableFrame& frame,
                std::array<uint32_t, kButtonCount>& revisions) {
    if (frame.scene.buttons == nullptr) return;
    const ButtonBar& bar = *frame.scene.buttons;
    for (uint32_t b = 0; b < kButtonCount; ++b) {
        // The pictures change in place when a caption is drawn; say so once.
        const uint16_t changed = bar.revisions[b] != revisions[b] ? kDrawChanged : 0;
        revisions[b] = bar.revisions[b];
        const Image& normal = bar.pictures[b][kButtonNormal];
        if (!normal) continue;
        const TableRect& rest = frame.game.layout.buttonRects[b];
        if (!frame.input.available[b]) {
            PictureAdd(out, normal, rest.x, rest.y, changed | DrawMode(1));
            continue;
        }
        const bool hovered = frame.input.hoveredButton == b + 1;
        const int64_t y =
            hovered ? rest.y - (kBobHeight - static_cast<int32_t>(frame.pulse >> 4)) : rest.y;
        PictureAdd(out, normal, rest.x, y, changed);
        const Image& glow = bar.pictures[b][kButtonHighlight];
        if (hovered && glow) {
            PictureAdd(out, glow, rest.x, y, changed | DrawBlend(kPulseBase + frame.pulse));
        }
    }
}

// The hovered button's hint under the pointer, averaged with the table.
void HintAdd(DrawListWriter& out, const TableFrame& frame, HintBox& hint) {
    const TableFrameInput& input = frame.input;
    if (input.hoveredButton < 1 || input.hoveredButton > kButtonCount) return;
    const bool made =
        hint.Render(ButtonHintText(input.hoveredButton, input.language), frame.scene.hintFont);
    const ImageView box = hint.Picture();
    if (!box) return;
    // A new picture may have been given the old one's address: its record must not look
    // unchanged.
    out.Image(RecClampS16(HintLeft(input.mouseX, box.Width(), kTableWidth)),
              RecClampS16(int64_t{input.mouseY} + kHintBelowPointer), box.Width(), box.Height(),
              box.Object(), static_cast<uint16_t>(DrawMode(1) | (made ? kDrawChanged : 0)));
}

// The lifted cards at the pointer with their shadow; while zooming is on they grow (advancing
// `zoom`) and, once fully grown, are drawn from `cache`.
void LiftedCardsAdd(DrawListWriter& out, const TableFrame& frame, LiftZoom& zoom,
                    ZoomCache& cache) {
    const Game& game = frame.game;
    const TableFrameInput& input = frame.input;
    const CardImageTable* cards = frame.scene.cards;
    const int32_t cardWidth = frame.cardWidth, cardHeight = frame.cardHeight;
    const Pile up = game.table.PileAt(kLifted);
    // Cards the keyboard carries hang beside the focused pile, not at the pointer.
    const FocusPoint carried = FocusCarryPoint(game);
    const int64_t left =
        game.focus.carrying ? int64_t{carried.x} : int64_t{input.mouseX} + game.liftGrab.dx;
    const int64_t top =
        game.focus.carrying ? int64_t{carried.y} : int64_t{input.mouseY} + game.liftGrab.dy;
    uint32_t extraWidth = 0, extraHeight = 0;
    if (input.zoom) {
        ZoomGrow(zoom, static_cast<uint32_t>(cardWidth), static_cast<uint32_t>(cardHeight),
                 input.nowMs);
        extraWidth = ZoomExtraWidth(zoom);
        extraHeight = ZoomExtraHeight(zoom);
    }
    const Box shadow{left + kShadowOffset, top + kShadowOffset, cardWidth + int64_t{extraWidth},
                     cardHeight + int64_t{extraHeight} +
                         kShadowPerCard * (static_cast<int64_t>(up.Length()) - 1)};
    const bool rounded = input.roundedBorders && cards != nullptr && cards->roundedBordersUsable;
    const uint16_t flags = rounded ? kDrawTransparent : 0;
    if (!input.zoom) {
        FillAverageAdd(out, shadow, 0);
        int64_t y = top;
        for (const CardCode card : up.Cards()) {
            CardAdd(out, cards, SlotShown(card), left, y, flags);
            y += card.FaceUp() ? kFanFaceUp : kFanFaceDown;
        }
        return;
    }
    const ZoomedRun run = ZoomedRunPlan(cards, up, top, cardWidth + int64_t{extraWidth},
                                        cardHeight + int64_t{extraHeight}, extraWidth, extraHeight);
    std::optional<Box> cover;
    if (run.uniform && run.count > 0 && !rounded && run.cards[0].h >= kFanFaceUp) {
        const ZoomedCard& last = run.cards[run.count - 1];
        cover = Box{left, top, run.cards[0].w, last.y + last.h - top};
    }
    ShadowAdd(out, shadow, cover);
    const bool grown = ZoomExtraWidth(zoom) >= static_cast<uint32_t>(cardWidth) &&
                       ZoomExtraHeight(zoom) >= static_cast<uint32_t>(cardHeight);
    ZoomedRunAdd(out, run, left, flags, grown ? &cache : nullptr);
}

void PointerAdd(DrawListWriter& out, const TableFrame& frame) {
    const ImageView pointer = frame.scene.pointer;
    if (pointer) {
        out.Image(RecClampS16(frame.input.mouseX), RecClampS16(frame.input.mouseY), pointer.Width(),
                  pointer.Height(), pointer.Object(), kDrawTransparent);
    }
}

}  // namespace

std::optional<TableDrawing> TableDrawing::Create() {
    MemBlock block = MemAllocZeroed(kTableListCapacity);
    if (!block) return std::nullopt;
    TableDrawing drawing(std::move(block));
    DrawListWriter empty(drawing.List());  // an end mark alone
    return drawing;
}

TableFrameResult TableDrawing::Build(const Game& game, LiftZoom& zoom, const TableScene& scene,
                                     const TableFrameInput& input) {
    DrawListWriter out(List());
    const TableFrame frame = TableFrameMake(game, scene, input);
    if (!frame.lifted && zoomCache_.Count() != 0) zoomCache_.Clear();

    TableFrameResult result;
    BackgroundAdd(out, frame);
    TopRowAdd(out, frame);
    WorkPilesAdd(out, frame);
    result.highlightChanged = DropFrameAdd(out, frame, highlighted_);
    if (FocusFrameAdd(out, frame, focusFramed_)) result.highlightChanged = true;
    if (MoveHintAdd(out, frame, hinted_)) result.highlightChanged = true;
    ButtonsAdd(out, frame, buttonRevisions_);
    HintAdd(out, frame, hint_);
    if (frame.lifted) LiftedCardsAdd(out, frame, zoom, zoomCache_);
    PointerAdd(out, frame);

    used_ = out.Used();
    result.complete = out.Ok();
    return result;
}

bool DrawFrame(TableDrawing& drawing, const Game& game, LiftZoom& zoom, const TableScene& scene,
               TableFrameInput input, WindowCallbacks callbacks) {
    input.depth = ScreenDepth();
    const TableFrameResult result = drawing.Build(game, zoom, scene, input);
    // A new framed pile redraws the whole screen; the frame's records carry the change, so only
    // the groups that differ (the old and the new frame, the pointer) need to reach the display.
    if (result.highlightChanged) ScreenInvalidate(ScreenShow::Changes);
    ScreenUpdate(callbacks);
    return result.complete;
}

}  // namespace dh
