#include "game/ui/table/table_drawing.h"

#include <algorithm>

#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/ui/buttons/button_hints.h"
#include "game/ui/table/animation.h"
#include "game/ui/table/colour_pack.h"
#include "game/ui/table/zoom.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"

namespace dh {

namespace {

// The frame around the drop target stands this far outside the pile on every side.
inline constexpr int32_t kHighlightMargin = 2;
// The brightness the pulsing colours start from.
inline constexpr uint32_t kPulseBase = 128;
// The hovered button bobs between this many pixels up and (7 - this) down.
inline constexpr int32_t kBobHeight = 4;
// The shadow lies this far right of and below the lifted cards and is this much longer per card
// after the first.
inline constexpr int32_t kShadowOffset = 15;
inline constexpr int32_t kShadowPerCard = 15;

int16_t S16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
uint16_t U16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, UINT16_MAX));
}

// The picture a card shows where face-down cards show the back.
uint32_t SlotShown(CardCode card) {
    return card.FaceUp() ? card.Value() : static_cast<uint32_t>(kCardSlotBack);
}

const Image* SlotPicture(const CardImageTable* cards, uint32_t slot) {
    if (cards == nullptr || slot >= kCardSlots || !cards->slots[slot]) return nullptr;
    return &cards->slots[slot];
}

void PictureAdd(DrawListWriter& out, const Image& picture, int64_t x, int64_t y, uint16_t flags) {
    out.Image(S16(x), S16(y), picture.Width(), picture.Height(), picture.Object(), flags);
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
    TableFrameResult result;
    DrawListWriter out(List());
    const CardImageTable* cards = scene.cards;
    const TableBlock& table = game.table;
    const TableLayout& layout = game.layout;
    const int32_t cardWidth = CardWidth(game), cardHeight = CardHeight(game);
    const uint32_t t = AnimationTriangle(input.animationCounter);

    if (scene.background) {
        out.Image(0, 0, scene.background.Width(), scene.background.Height(),
                  scene.background.Object());
    }

    const Pile stock = table.PileAt(kStock);
    if (stock.Empty()) {
        CardAdd(out, cards, kCardSlotPlaceholder, StockLeft(game), kTopRowY, DrawMode(1));
    } else {
        CardAdd(out, cards, kCardSlotBack, StockLeft(game), kTopRowY, 0);
    }

    // The open pile and the targets show their top card's face even if it lies face down.
    const Pile open = table.PileAt(kOpenPile);
    if (!open.Empty()) CardAdd(out, cards, open.Top().Value(), OpenLeft(game), kTopRowY, 0);

    const uint32_t targets = std::min<uint32_t>(layout.targetCount, kTargetPileCount);
    for (uint32_t i = 0; i < targets; ++i) {
        const Pile pile = table.PileAt(TargetPile(i));
        const uint32_t slot = pile.Empty() ? kCardSlotPlaceholder + i % 4 : pile.Top().Value();
        CardAdd(out, cards, slot, TargetLeft(game, i), kTopRowY, 0);
    }

    const uint32_t workPiles = std::min<uint32_t>(layout.workPileCount, kWorkPileCount);
    for (uint32_t i = 0; i < workPiles; ++i) {
        int32_t y = kWorkTopY;
        for (const CardCode card : table.PileAt(WorkPile(i)).Cards()) {
            CardAdd(out, cards, SlotShown(card), WorkLeft(game, i), y, 0);
            y += card.FaceUp() ? kFanFaceUp : kFanFaceDown;
        }
    }

    const bool lifted = table.liftSource.has_value() && !table.PileAt(kLifted).Empty();
    const std::optional<PileId> framed = lifted ? game.state.hoverPile : std::nullopt;
    result.highlightChanged = framed != highlighted_;
    highlighted_ = framed;
    if (framed && *framed < kPileCount) {
        const uint32_t level = kPulseBase + t;
        const uint32_t colour = DropAllowed(game) ? level : level << 16;
        out.FillAverage(S16(static_cast<int64_t>(game.state.hoverX) - kHighlightMargin),
                        S16(static_cast<int64_t>(game.state.hoverY) - kHighlightMargin),
                        U16(cardWidth + 2 * kHighlightMargin), U16(HighlightHeight(game, *framed)),
                        TableColourPack(colour, input.depth));
    }

    if (scene.buttons != nullptr) {
        const ButtonBar& bar = *scene.buttons;
        for (uint32_t b = 0; b < kButtonCount; ++b) {
            // The pictures change in place when a caption is drawn; say so once.
            const uint16_t changed = bar.revisions[b] != buttonRevisions_[b] ? kDrawChanged : 0;
            buttonRevisions_[b] = bar.revisions[b];
            const Image& normal = bar.pictures[b][kButtonNormal];
            if (!normal) continue;
            const TableRect& rest = layout.buttonRects[b];
            if (!input.available[b]) {
                PictureAdd(out, normal, rest.x, rest.y, changed | DrawMode(1));
                continue;
            }
            const bool hovered = input.hoveredButton == b + 1;
            const int64_t y =
                hovered ? rest.y - (kBobHeight - static_cast<int32_t>(t >> 4)) : rest.y;
            PictureAdd(out, normal, rest.x, y, changed);
            const Image& glow = bar.pictures[b][kButtonHighlight];
            if (hovered && glow) {
                PictureAdd(out, glow, rest.x, y, changed | DrawBlend(kPulseBase + t));
            }
        }
    }

    if (input.hoveredButton >= 1 && input.hoveredButton <= kButtonCount) {
        const bool made =
            hint_.Show(ButtonHintText(input.hoveredButton, input.language), scene.hintFont);
        const ImageView box = hint_.Picture();
        if (box) {
            // A new picture may have been given the old one's address: its record must not look
            // unchanged.
            out.Image(S16(HintLeft(input.mouseX, box.Width(), kTableWidth)),
                      S16(static_cast<int64_t>(input.mouseY) + kHintBelowPointer), box.Width(),
                      box.Height(), box.Object(),
                      static_cast<uint16_t>(DrawMode(1) | (made ? kDrawChanged : 0)));
        }
    }

    if (lifted) {
        const Pile up = table.PileAt(kLifted);
        const int64_t left = static_cast<int64_t>(input.mouseX) + game.liftGrab.dx;
        const int64_t top = static_cast<int64_t>(input.mouseY) + game.liftGrab.dy;
        uint32_t extraWidth = 0, extraHeight = 0;
        if (input.zoom) {
            ZoomGrow(zoom, static_cast<uint32_t>(cardWidth), static_cast<uint32_t>(cardHeight),
                     input.nowMs);
            extraWidth = ZoomExtraWidth(zoom);
            extraHeight = ZoomExtraHeight(zoom);
        }
        out.FillAverage(S16(left + kShadowOffset), S16(top + kShadowOffset),
                        U16(cardWidth + int64_t{extraWidth}),
                        U16(cardHeight + int64_t{extraHeight} +
                            kShadowPerCard * (static_cast<int64_t>(up.Length()) - 1)),
                        0);
        const bool rounded =
            input.roundedBorders && cards != nullptr && cards->roundedBordersUsable;
        const uint16_t flags = rounded ? kDrawTransparent : 0;
        int64_t y = top;
        for (const CardCode card : up.Cards()) {
            const uint32_t slot = SlotShown(card);
            if (!input.zoom) {
                CardAdd(out, cards, slot, left, y, flags);
            } else if (const Image* shown = SlotPicture(cards, slot)) {
                // The built-in set keeps its pictures at twice the table size; zooming from them
                // keeps the detail a scaled-up table picture would lose.
                const Image& full = cards->fullSize[slot];
                const bool fromFull = cards->fullSizeUsed && full;
                const Image& source = fromFull ? full : *shown;
                const int64_t baseWidth = fromFull ? full.Width() / 2 : cardWidth;
                const int64_t baseHeight = fromFull ? full.Height() / 2 : cardHeight;
                const uint16_t w = U16(baseWidth + extraWidth), h = U16(baseHeight + extraHeight);
                out.Scaled(S16(left), S16(y), w, h, source.Pixels(),
                           static_cast<uint16_t>(source.Depth() - 1), source.Width(),
                           source.Height(), w, h, source.Palette(), flags);
            }
            y += card.FaceUp() ? kFanFaceUp : kFanFaceDown;
        }
    }

    if (scene.pointer) {
        out.Image(S16(input.mouseX), S16(input.mouseY), scene.pointer.Width(),
                  scene.pointer.Height(), scene.pointer.Object(), kDrawTransparent);
    }

    used_ = out.Used();
    result.complete = out.Ok();
    return result;
}

bool DrawFrame(TableDrawing& drawing, const Game& game, LiftZoom& zoom, const TableScene& scene,
               TableFrameInput input) {
    input.depth = ScreenDepth();
    const TableFrameResult result = drawing.Build(game, zoom, scene, input);
    if (result.highlightChanged) ScreenInvalidate();
    ScreenUpdate();
    return result.complete;
}

}  // namespace dh
