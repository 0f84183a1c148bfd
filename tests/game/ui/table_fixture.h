// A table to draw: a dealt game, solid-colour card pictures (each slot its own colour, so a pixel
// tells which card lies there), buttons, a background and a pointer, and the records of a built
// frame read back field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/presentation.h"
#include "game/ui/buttons/button_bar.h"
#include "game/ui/card_images.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"

namespace dh::test {

// Every fixture makes some hundred of these, a screen's worth of pixels: the first row is filled
// pixel by pixel and copied to the others.
inline Image Solid(uint16_t w, uint16_t h, uint32_t rgb) {
    Image image = ImageCreate(w, h, 24, kImageCreateUninitialised);
    ImageView v = image.View();
    if (h == 0) return image;
    uint8_t* first = v.Row(0);
    for (uint32_t x = 0; x < w; ++x) {
        first[3 * x] = static_cast<uint8_t>(rgb);
        first[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
        first[3 * x + 2] = static_cast<uint8_t>(rgb >> 16);
    }
    std::memset(first + 3 * size_t{w}, 0, v.RowSize() - 3 * size_t{w});  // the row's padding
    for (uint32_t y = 1; y < h; ++y) std::memcpy(v.Row(y), first, v.RowSize());
    return image;
}

inline uint32_t Pixel24(ImageView v, uint32_t x, uint32_t y) {
    const uint8_t* p = v.Row(y) + 3 * x;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

inline uint32_t Average(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= (((a >> shift & 255) + (b >> shift & 255)) / 2) << shift;
    return out;
}

// Slot k's colour; never black, so transparency does not hide it.
constexpr uint32_t SlotColour(uint32_t slot) {
    return (40 + slot * 3) << 16 | (200 - slot * 2) << 8 | 0x50;
}
inline constexpr uint32_t kBackgroundColour = 0x204060;

struct Record {
    uint16_t code = 0, flags = 0;
    int16_t x = 0, y = 0;
    uint16_t w = 0, h = 0;
    const uint8_t* image = nullptr;   // image copies
    uint32_t colour = 0;              // fills
    const uint8_t* pixels = nullptr;  // scaled copies
    uint16_t sourceW = 0, sourceH = 0, targetW = 0, targetH = 0;
    uint32_t mode() const { return flags >> 2 & 15; }
    uint32_t level() const { return flags >> 8; }
};

inline std::vector<Record> RecordsOf(std::span<const uint8_t> list) {
    std::vector<Record> out;
    for (size_t at = 0; at + kRecHeaderSize <= list.size() && list[at + kRecLength] != 0;
         at += list[at + kRecLength]) {
        const uint8_t* r = list.data() + at;
        Record rec;
        rec.code = RecGet16(r, kRecCode);
        rec.flags = RecGet16(r, kRecFlags);
        rec.x = RecGetS16(r, kRecX);
        rec.y = RecGetS16(r, kRecY);
        rec.w = RecGet16(r, kRecW);
        rec.h = RecGet16(r, kRecH);
        if (rec.code == kDrawImage) rec.image = RecGetPtr<const uint8_t>(r, 17);
        if (rec.code == kDrawFillAverage) rec.colour = RecGet32(r, 17);
        if (rec.code == kDrawScaled) {
            rec.pixels = RecGetPtr<const uint8_t>(r, 17);
            rec.sourceW = RecGet16(r, 27);
            rec.sourceH = RecGet16(r, 29);
            rec.targetW = RecGet16(r, 31);
            rec.targetH = RecGet16(r, 33);
        }
        out.push_back(rec);
    }
    return out;
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (uint32_t k = 0; k < kCardSlots; ++k) {
            cards.slots[k] = Solid(90, 132, SlotColour(k));
            cards.fullSize[k] = Solid(180, 264, SlotColour(k));
        }
        ButtonPictures pictures;
        for (uint32_t b = 0; b < kButtonCount; ++b) {
            pictures[b][kButtonNormal] = Solid(69, 63, 0x101010 * (b + 1));
            pictures[b][kButtonHighlight] = Solid(69, 63, 0xF0E000 - 0x100000 * b);
        }
        buttons = ButtonBarMake(std::move(pictures));
        background = Solid(1024, 748, kBackgroundColour);
        pointer = Solid(16, 24, 0xFFFFFF);
        scene = {&cards, &buttons, background.View(), pointer.View(), nullptr};
        input.available.fill(true);
        input.mouseX = 600;
        input.mouseY = 700;
        Choose(Variation::Klondike);
    }

    void Choose(Variation v) {
        game.variation = v;
        LayoutApplyLook(game.layout, v, 69, 63);
        NewGame(game);
    }

    // Empties every pile, so that a test lays out exactly what it needs.
    void TableClear() { game.table.Clear(); }

    // Cards of `count` consecutive values from `value`, each face up or down.
    void PileFill(PileId pile, uint8_t value, uint32_t down, uint32_t up) {
        Pile p = game.table.PileAt(pile);
        for (uint32_t i = 0; i < down + up; ++i)
            ASSERT_TRUE(p.Append(CardCode::FromValue(static_cast<uint8_t>(value + i), i >= down)));
    }

    // Cards in the hand, taken from work pile 0, held at the pointer with a grab offset.
    void Lift(std::span<const uint8_t> values, int32_t dx, int32_t dy) {
        Pile up = game.table.Lifted();
        for (uint8_t v : values)
            ASSERT_TRUE(up.Append(CardCode::FromValue(v, true)));
        game.table.liftSource = Position{WorkPile(0), 0};
        game.liftGrab = {dx, dy};
    }

    void Hover(PileId pile, int32_t x, int32_t y) {
        game.state.hoverPile = pile;
        game.state.hoverX = static_cast<uint32_t>(x);
        game.state.hoverY = static_cast<uint32_t>(y);
    }

    std::vector<Record> Build() {
        last = drawing->Build(game, game.liftZoom, scene, input);
        EXPECT_TRUE(last.complete);
        return RecordsOf(drawing->List());
    }

    // The frame as the screen would show it.
    Image Render() {
        Image screen = ImageCreate(1024, 748, 24, 0);
        EXPECT_TRUE(DrawList(drawing->List(), screen.View()));
        return screen;
    }

    // A short name for what a record draws, for comparing whole frames.
    std::string Name(const Record& r) const {
        switch (r.code) {
            case kDrawFillAverage:
                return "fill";
            case kDrawScaled:
                for (uint32_t k = 0; k < kCardSlots; ++k) {
                    if (r.pixels == cards.slots[k].Pixels() ||
                        r.pixels == cards.fullSize[k].Pixels())
                        return "zoomed" + std::to_string(k);
                }
                return "scaled?";
            case kDrawImage:
                if (r.image == background.Object()) return "background";
                if (r.image == pointer.Object()) return "pointer";
                for (uint32_t k = 0; k < kCardSlots; ++k) {
                    if (r.image == cards.slots[k].Object()) return "card" + std::to_string(k);
                }
                for (uint32_t b = 0; b < kButtonCount; ++b) {
                    if (r.image == buttons.pictures[b][0].Object())
                        return "button" + std::to_string(b + 1);
                    if (r.image == buttons.pictures[b][1].Object())
                        return "glow" + std::to_string(b + 1);
                }
                // The hint box is averaged with the table; a zoomed card kept at its full size is
                // not.
                return r.h == 24 && r.mode() == 1 ? "hint" : "kept";
            default:
                return "code" + std::to_string(r.code);
        }
    }
    std::vector<std::string> Names(const std::vector<Record>& records) const {
        std::vector<std::string> out;
        for (const Record& r : records)
            out.push_back(Name(r));
        return out;
    }

    NullPresentation presentation;
    Game game{presentation};
    CardImageTable cards;
    ButtonBar buttons;
    Image background, pointer;
    TableScene scene;
    TableFrameInput input;
    std::optional<TableDrawing> drawing = TableDrawing::Create();
    TableFrameResult last;
};

}  // namespace dh::test
