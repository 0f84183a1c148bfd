// What the message boxes own for the whole run, between one box and the next: their two fonts
// (the plain one also writes the table's button hints), the pause's hourglass and the name last
// typed on the victory box. It lives in the session; the boxes fill it as they need it.
#pragma once

#include <array>
#include <cstdint>

#include "game/ui/dialogs/dialog_text.h"
#include "game/ui/settings/settings.h"
#include "gfx/image.h"

namespace dh {

struct DialogKeep {
    DialogFonts fonts;
    Image hourglass;  // the pause's picture, loaded at the first pause
    // The name last typed on the victory box (20 bytes and a terminator), offered again at the
    // next entry.
    std::array<uint8_t, kHighscoreNameSize + 1> victoryName{};
};

}  // namespace dh
