// The eight picture buttons beside the table: Undo, Redo, Finish, New game, Pause, Exit, next and
// previous card set.
//
// Every button has two 24-bit pictures, the normal one and the highlight ("_2") that the table
// drawing blends over the hovered button. Some buttons carry a caption on both pictures: the
// undo and redo counts on buttons 1 and 2, the card-set number on buttons 7 and 8. A caption is
// drawn into the pictures themselves, so the frame just copies them; to change it, both pictures
// are first restored from clean copies taken when they were loaded, then the new caption goes on
// in black system-font glyphs. The pictures stay at the same address throughout, so each change
// bumps the button's revision: the frame builder sees it and marks the button's records as
// changed for one frame, which tells the screen update that new pixels lie behind the old address.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/variation.h"
#include "gfx/image.h"

namespace dh {

inline constexpr uint32_t kButtonNormal = 0;
inline constexpr uint32_t kButtonHighlight = 1;
// A caption's characters at most (the longest is "(" + ten digits + "-" + ten digits + ")").
inline constexpr uint32_t kButtonCaptionCapacity = 23;

using ButtonPictures = std::array<std::array<Image, 2>, kButtonCount>;

struct ButtonBar {
    // [button 0..7][kButtonNormal or kButtonHighlight]; an empty picture is not drawn.
    ButtonPictures pictures;
    ButtonPictures clean;
    // Counted up whenever a caption changed the pixels of a button's pictures.
    std::array<uint32_t, kButtonCount> revisions{};

    // The size of every button: that of the Undo picture (0 x 0 when it is missing).
    uint32_t Width() const { return pictures[0][kButtonNormal].Width(); }
    uint32_t Height() const { return pictures[0][kButtonNormal].Height(); }
};

// Takes the pictures as given and makes their clean copies. A picture whose copy cannot be made
// keeps no clean copy and so never gets a caption.
ButtonBar ButtonBarMake(ButtonPictures pictures);
// Loads the sixteen pictures by name. A picture that fails to load stays empty and is not drawn;
// the bar itself always exists.
ButtonBar ButtonsLoad();

// Restores both pictures of `button` (1..8) from their clean copies and draws `caption` (code page
// 437, at most kButtonCaptionCapacity characters) onto them: black system-font glyphs, centred
// horizontally, the top 18 pixels above the bottom edge. An empty caption only restores. False
// (nothing changed) for another button number, a longer caption or missing clean copies.
bool ButtonCaptionSet(ButtonBar& bar, uint32_t button, std::span<const uint8_t> caption);

// The card-set label (CardSetLabel: "(3-12)" for the third of twelve sets) as the caption of both
// card-set buttons (7 and 8).
bool CardSetButtonsCaptionSet(ButtonBar& bar, std::span<const uint8_t> label);

}  // namespace dh
