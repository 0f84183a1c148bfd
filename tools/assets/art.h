// Composition steps of the default art that the SVG rasterizer cannot do alone: the button plates
// around the icons, the highlighted forms of buttons and flags, scaled and turned cursor frames,
// the standard palette and the toolkit's text files.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/image.h"
#include "tools/assets/writers.h"

namespace dh::assets {

// A button of the built-in size (game/screen_size.h): bevelled plate, icon in the upper 45 rows,
// a light caption strip in the lower 18 rows for the black label the game draws there.
Image ButtonMake(const Image& icon, bool highlighted);
// The "Over" form of a flag: brighter, with a gold rim.
Image FlagHighlight(const Image& flag);
// Turns a picture about its centre (degrees clockwise), keeping its size.
Image Rotate(const Image& src, double degrees);
// Key black for the game's transparency with a floor: inside pixels darker than `floor` in all
// channels become (floor, floor, floor).
Image KeyBlackFloor(const Image& src, int threshold, int floor);

// The game shows the 180 x 264 card pictures at 90 x 132 by taking every second pixel of every
// second row. Writing a finely rendered 90 x 132 picture into exactly those pixels makes the table
// show smooth indices and court cards, while the other three quarters keep the full-size detail
// for the zoomed lifted card.
Image EmbedHalfSize(const Image& full, const Image& half);

// 768 bytes: the sixteen text-mode colours, a 6 x 6 x 6 colour cube, a 24-step grey ramp (6-bit).
Bytes PaletteMake();
// Text with every line ended by CR LF (the form the game's text readers expect).
Bytes TextCrLf(const std::string& text);

}  // namespace dh::assets
