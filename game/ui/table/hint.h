// The hint box under the pointer while it rests on a button.
//
// The box is a small 24-bit picture: a bevelled frame of averaged fills (light, dark and grey
// interior over black, so they come out at half strength) with the text centred on it, 4 pixels
// from the top. The table drawing averages the whole picture with the table below, centred under
// the pointer and kept on the screen. Making the picture costs a text layout and a few fills, so
// it is made again only when the text changes, not every frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "gfx/font.h"
#include "gfx/image.h"

namespace dh {

inline constexpr uint32_t kHintTextCapacity = 63;
inline constexpr uint32_t kHintHeight = 24;
inline constexpr uint32_t kHintMargin = 16;  // width beyond the text's own
inline constexpr int32_t kHintTextTop = 4;
inline constexpr int32_t kHintBelowPointer = 20;
inline constexpr uint32_t kHintLight = 0xC0C0C0, kHintDark = 0x404040, kHintInterior = 0x808080;

class HintBox {
  public:
    // Renders the picture for `text` (code page 437, cut at kHintTextCapacity characters) unless
    // the current picture already shows it. True when a new picture was made. Without a font the
    // box has the width of an 8-pixel grid and shows no text. When memory runs out the box is
    // empty and the next call tries again.
    bool Render(std::span<const uint8_t> text, const Font* font);

    ImageView Picture() const { return picture_.View(); }

  private:
    std::array<uint8_t, kHintTextCapacity + 1> text_{};
    uint32_t length_ = 0;
    const Font* font_ = nullptr;
    Image picture_;
};

// The box's left edge for a pointer at `mouseX`: centred under it, but never past either edge of
// a screen `screenWidth` wide (a box wider than the screen starts at 0).
int32_t HintLeft(int32_t mouseX, uint32_t width, uint32_t screenWidth);

}  // namespace dh
