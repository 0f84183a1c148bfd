#include "game/ui/buttons/button_zones.h"

#include "gfx/draw_record.h"

namespace dh {

void ButtonZonesBuild(const TableLayout& layout, ButtonZoneList& list) {
    list.fill(0);
    RecSet32(list.data(), 0, kButtonCount);
    uint8_t* entry = list.data() + 4;
    for (const TableRect& r : layout.buttonRects) {
        RecSet32(entry, 0, kHotZoneEntryLength);
        RecSet16(entry, 4, RecClampU16(r.x));
        RecSet16(entry, 6, RecClampU16(r.y));
        RecSet16(entry, 8, RecClampU16(r.width));
        RecSet16(entry, 10, RecClampU16(r.height));
        // Bytes 12..19: no picture of the zone's own; the table drawing draws the buttons.
        entry += kHotZoneEntryLength;
    }
}

}  // namespace dh
