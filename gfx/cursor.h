// The mouse cursor: a fixed table of 14 shapes and the picture chosen for the next frame.
//
// The library draws the pointer itself, on top of every frame (the overlay lives with the screen
// update, screen.h). The shapes are loaded once at start-up from "System\..." files, animations
// with all their frames decoded at once, and never reloaded. Each shape keeps the offset from the
// mouse position to the picture's top-left corner: minus the file's hot spot when the file gives
// one, otherwise the shape's own rule (0, or minus half the size for the resize arrows' long axis).
//
// The screen update selects shape 0 (the arrow) at the start of every frame; whatever selects a
// shape or a picture while the frame is compiled wins for that frame. Animated shapes step on with
// the graphics tick (3 units of 1/1024 s per tick, taken as equal to the frame duration's units),
// wrapping from the last frame to the first.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/image.h"

namespace dh {

inline constexpr uint32_t kCursorShapes = 14;
// An axis rule meaning: centred when the file gives no hot spot.
inline constexpr int32_t kCursorCentred = INT32_MIN;

struct CursorRule {
    const char* file;
    int32_t x, y;  // 0 or kCursorCentred
};
const std::array<CursorRule, kCursorShapes>& CursorTable();

// Loads all 14 shapes (a file that fails leaves its shape empty) and selects shape 0.
void CursorsLoad();
// Installs a picture as shape `number` by the table's rules (tests, and CursorsLoad itself);
// false for a number past the table.
bool CursorShapeInstall(uint32_t number, Image picture);
// Empties the table and the selection.
void CursorsUnload();

// False (and the selection kept) for an empty shape or a number of 14 or more.
bool CursorShapeSelect(uint32_t number);
// A value of 256 or more is the address of an image object, used with its hot spot fields added
// as the offset; a smaller value is a shape number.
bool CursorPictureSelect(uintptr_t value);

struct CursorSelection {
    ImageView picture;  // empty when nothing is selected
    int32_t offsetX = 0, offsetY = 0;
};
CursorSelection CursorSelected();

// Adds ticks x 3 to the selected animation's time and steps its frames while the time reaches
// the frame duration. True when the frame changed.
bool CursorAnimate(uint32_t ticks);

}  // namespace dh
