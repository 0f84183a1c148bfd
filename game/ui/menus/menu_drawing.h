// The look of the open menu, as draw records in screen coordinates for a window of its own that
// covers the screen above everything else.
//
// Everything is drawn with the standard palette's colours:
//   - the selected title gets a one-pixel bevel, raised (15 top and left, 8 bottom and right)
//     while its list is closed and sunken (8 top and left, 15 bottom and right) while it is open;
//     the titles themselves are the title bar's text (MenuBarText);
//   - each open list is a box tiled with the theme's menu picture, or filled with colour 7 without
//     one (or when the picture is so small that its tiles would crowd out the entries), edged by a
//     raised bevel and a line of colour 0 just outside its bottom and right side;
//   - entries are system-font texts drawn by adding: an ordinary entry adds colour 7 under its
//     glyphs, the selected one adds colour 7 under the rest of its cells, padded to the box, so it
//     shows as an inverted band; an empty entry is a separator, a line of colour 8 across the box
//     eight pixels below the entry's top.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/ui/menus/menu_tracking.h"
#include "gfx/image.h"

namespace dh {

// The most copies of the menu picture one list is tiled with.
inline constexpr uint32_t kMenuTilesMax = 64;
// The longest entry drawn, in characters; longer texts are cut there.
inline constexpr size_t kMenuDrawnTextMax = 96;
// The most entries one list shows; a longer list is cut there.
inline constexpr size_t kMenuDrawnEntriesMax = 24;

class MenuDrawing {
  public:
    // Writes the records of the menu as it is now; false when they did not all fit (the list
    // then ends at the last that did). The records point into this object: it must not move
    // while a window shows them.
    // `picture` is the theme's menu picture, tiled over every list (none: colour 7).
    bool Build(const MenuTracking& menu, ImageView picture = ImageView());
    std::span<uint8_t> List() { return records_; }

  private:
    std::array<uint8_t, 24 * 1024> records_{};
    // The zero-terminated texts the records draw.
    std::array<std::array<uint8_t, kMenuDrawnTextMax + 1>, kMenuDepthMax * kMenuDrawnEntriesMax>
        texts_{};
};

// The bar's titles as the title bar shows them in place of the status line: one blank between two
// titles, so that title i starts (length + 1) x 8 pixels after title i - 1. Writes a u32
// length and the characters into `title`; the length is cut to what fits.
void MenuBarText(const MenuTree& tree, std::span<uint8_t> title);

}  // namespace dh
