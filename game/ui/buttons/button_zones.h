// The table window's hot zones: the eight button rectangles, in button order, so that the window
// reports the hovered button's number (1..8, 0 for none) every frame.
#pragma once

#include <array>
#include <cstdint>

#include "game/variation.h"
#include "gfx/window_object.h"

namespace dh {

// A count (u32) and eight entries of kHotZoneEntryLength bytes.
inline constexpr uint32_t kButtonZoneListSize = 4 + kButtonCount * kHotZoneEntryLength;
using ButtonZoneList = std::array<uint8_t, kButtonZoneListSize>;

// Writes the zones of the layout's button rectangles (rebuilt whenever a variation is chosen).
// A rectangle outside the 16-bit range of a zone is clamped into it.
void ButtonZonesBuild(const TableLayout& layout, ButtonZoneList& list);

}  // namespace dh
