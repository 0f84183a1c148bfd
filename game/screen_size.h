// The sizes the whole game is laid out for, in one place.
//
// The game draws on a screen of 1024 x 768 pixels whatever the display (the platform scales it to
// fit), and every place on the table is worked out for it. The eight buttons take the size of the
// Undo button's picture as loaded; where that picture is missing, and for a program that loads
// none, the size the built-in button pictures are drawn at stands in for it.
#pragma once

#include <cstdint>

namespace dh {

inline constexpr uint32_t kScreenWidth = 1024;
inline constexpr uint32_t kScreenHeight = 768;

inline constexpr uint32_t kButtonPictureWidth = 69;
inline constexpr uint32_t kButtonPictureHeight = 63;

}  // namespace dh
