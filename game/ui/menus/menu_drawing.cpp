/*
 * Builds the draw list of the open menu and the menu bar's title text. Build writes records into
 * records_. It bevels the selected title, then draws each open box in turn: its background, its
 * entries, its bevel and a black shadow. Entry texts are copied into texts_, one slot per drawn
 * text across all boxes. MenuBarText writes a title buffer that starts with a 4-byte character
 * count.
 */
#include "game/ui/menus/menu_drawing.h"

#include <algorithm>

#include "gfx/draw_record.h"

namespace dh {

namespace {

constexpr uint8_t kLight = 15;
constexpr uint8_t kDark = 8;
constexpr uint8_t kFace = 7;
constexpr uint8_t kBlack = 0;
constexpr uint16_t kAdd = DrawMode(3);

// Draws nothing for a zero or negative size. The coordinates are clamped to the record's 16-bit
// fields.
void Line(DrawListWriter& out, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
    if (w <= 0 || h <= 0) return;
    out.FillPalette(RecClampS16(x), RecClampS16(y), RecClampU16(w), RecClampU16(h), colour,
                    nullptr);
}

// A one-pixel bevel around (x, y, w, h): `topLeft` on the top row and left column, `bottomRight`
// on the bottom row and right column.
void Bevel(DrawListWriter& out, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t topLeft,
           uint8_t bottomRight) {
    // The left column reaches the bottom row, and the bottomRight line drawn later covers that
    // corner. The right column stops above the bottom row.
    Line(out, x, y, w, 1, topLeft);
    Line(out, x, y + 1, 1, h - 1, topLeft);
    Line(out, x, y + h - 1, w, 1, bottomRight);
    Line(out, x + w - 1, y + 1, 1, h - 2, bottomRight);
}

// The box's background: the picture in tiles, or colour 7.
void Background(DrawListWriter& out, const MenuBox& box, ImageView picture) {
    // Tiles are drawn only when the count of tiles stays within kMenuTilesMax. For example, a
    // 100×50 box with a 32×32 picture needs ceil(100/32)·ceil(50/32) = 4·2 = 8 tiles.
    const bool tiled = picture && picture.Width() > 0 && picture.Height() > 0 &&
                       ((box.w + picture.Width() - 1) / picture.Width()) *
                               ((box.h + picture.Height() - 1) / picture.Height()) <=
                           static_cast<int32_t>(kMenuTilesMax);
    if (!tiled) {
        Line(out, box.x, box.y, box.w, box.h, kFace);
        return;
    }
    // Edge tiles are cut to what is left of the box. With a 100-wide box and a 32-wide picture,
    // the last column is 4 pixels wide.
    for (int32_t y = 0; y < box.h; y += picture.Height()) {
        for (int32_t x = 0; x < box.w; x += picture.Width()) {
            out.Image(RecClampS16(box.x + x), RecClampS16(box.y + y),
                      RecClampU16(std::min<int32_t>(picture.Width(), box.w - x)),
                      RecClampU16(std::min<int32_t>(picture.Height(), box.h - y)),
                      picture.Object());
        }
    }
}

}  // namespace

bool MenuDrawing::Build(const MenuTracking& menu, ImageView picture) {
    DrawListWriter out(records_);
    const MenuTree* tree = menu.Tree();
    // With no tree or no selected title the list stays empty, and only the writer's state is
    // returned.
    if (tree == nullptr || menu.SelectedTitle() < 0) return out.Ok();
    const MenuBoxes open = menu.Boxes();

    const MenuTitleSpan title = MenuTitlePlace(*tree, static_cast<size_t>(menu.SelectedTitle()));
    // The title looks pressed (dark top-left) while a box is open and raised otherwise.
    if (open.count > 0) {
        Bevel(out, title.x, 1, title.w, kMenuBarHeight - 2, kDark, kLight);
    } else {
        Bevel(out, title.x, 1, title.w, kMenuBarHeight - 2, kLight, kDark);
    }

    size_t textSlot = 0;
    for (size_t level = 0; level < open.count; ++level) {
        const MenuBox& box = open.boxes[level];
        Background(out, box, picture);
        const int16_t selected = menu.SelectedEntry(level);
        // The box width in character cells less two, never below zero. It sets the width of the
        // selected entry's band.
        const size_t cells = static_cast<size_t>(std::max(box.w / kMenuCharWidth - 2, 0));
        const size_t shown = std::min(box.list->entries.size(), kMenuDrawnEntriesMax);
        for (size_t i = 0; i < shown; ++i) {
            const int32_t top = box.y + static_cast<int32_t>(i) * kMenuEntryHeight;
            const TextBytes text = MenuEntryText(box.list->entries[i], menu.Texts());
            const bool chosen = static_cast<int16_t>(i) == selected;
            if (text.empty() && !chosen) {
                Line(out, box.x + 1, top + 8, box.w - 2, 1, kDark);
                continue;
            }
            // The record is given a pointer into the slot, so every text gets its own slot rather
            // than a shared buffer.
            std::array<uint8_t, kMenuDrawnTextMax + 1>& slot = texts_[textSlot++];
            // The selected entry is widened to at least `cells` characters. Every entry is capped
            // at kMenuDrawnTextMax, and the extra slot byte stays 0 after the zero-fill.
            const size_t length =
                std::min(chosen ? std::max(cells, text.size()) : text.size(), kMenuDrawnTextMax);
            std::fill(slot.begin(), slot.end(), 0);
            std::copy_n(text.begin(), std::min(text.size(), length), slot.begin());
            // The band: blanks to the box's width, whose background cells take the colour.
            std::fill(slot.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), length)),
                      slot.begin() + static_cast<std::ptrdiff_t>(length), ' ');
            // Length is 0 only for a selected empty entry in a box too narrow for any cell.
            if (length == 0) continue;
            const int32_t width = static_cast<int32_t>(length) * kMenuCharWidth;
            // The selected entry is black on the face colour. The others draw in the face colour
            // with a transparent background.
            if (chosen) {
                out.Text(RecClampS16(box.x + kMenuCharWidth), RecClampS16(top), RecClampU16(width),
                         kMenuEntryHeight, slot.data(), static_cast<uint16_t>(length), 0, nullptr,
                         kBlack, kFace, kAdd);
            } else {
                out.Text(RecClampS16(box.x + kMenuCharWidth), RecClampS16(top), RecClampU16(width),
                         kMenuEntryHeight, slot.data(), static_cast<uint16_t>(length), 0, nullptr,
                         kFace, kBlack, static_cast<uint16_t>(kDrawTransparent | kAdd));
            }
        }
        // The edges last: the entries fill the box to its border, the bevel stays whole.
        Bevel(out, box.x, box.y, box.w, box.h, kLight, kDark);
        // The shadow lies one pixel below and to the right of the box, shifted by one pixel along
        // the edge.
        Line(out, box.x + 1, box.y + box.h, box.w, 1, kBlack);
        Line(out, box.x + box.w, box.y + 1, 1, box.h, kBlack);
    }
    return out.Ok();
}

void MenuBarText(const MenuTree& tree, std::span<uint8_t> title) {
    // A buffer shorter than the count field is left untouched.
    if (title.size() < 4) return;
    const size_t capacity = title.size() - 4;
    size_t at = 0;
    for (size_t i = 0; i < tree.titles.size(); ++i) {
        // Titles are joined by single spaces. Bytes beyond the capacity are dropped, so the count
        // covers only what fit. For example, "Game" and "Help" give a count of 9.
        if (i > 0 && at < capacity) title[4 + at++] = ' ';
        for (uint8_t c : tree.titles[i].text) {
            if (at < capacity) title[4 + at++] = c;
        }
    }
    RecSet32(title.data(), 0, static_cast<uint32_t>(at));
}

}  // namespace dh
