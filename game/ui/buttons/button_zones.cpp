#include "game/ui/buttons/button_zones.h"

#include <algorithm>

#include "gfx/draw_record.h"

namespace dh {

namespace {
uint16_t Field(int32_t v) {
    return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, UINT16_MAX));
}
}  // namespace

void ButtonZonesBuild(const TableLayout& layout, ButtonZoneList& list) {
    list.fill(0);
    RecSet32(list.data(), 0, kButtonCount);
    uint8_t* entry = list.data() + 4;
    for (const TableRect& r : layout.buttonRects) {
        RecSet32(entry, 0, kHotZoneEntryLength);
        RecSet16(entry, 4, Field(r.x));
        RecSet16(entry, 6, Field(r.y));
        RecSet16(entry, 8, Field(r.width));
        RecSet16(entry, 10, Field(r.height));
        // Bytes 12..19: no picture of the zone's own; the table drawing draws the buttons.
        entry += kHotZoneEntryLength;
    }
}

}  // namespace dh
