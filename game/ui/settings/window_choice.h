// How the game is shown, remembered between runs in the options file: on the whole screen or in a
// window, and the window's size (also while the game is on the whole screen, for the way back).
//
//     window=on
//     window-width=1280
//     window-height=960
//
// A missing or unreadable value gives the first start's way: the whole screen, and a window of
// 1024 x 768 when the player asks for one. Sizes outside kWindowSideSmallest..kWindowSideLargest
// are not taken, so a damaged file cannot open a window nobody can see or grab.
#pragma once

#include "game/ui/settings/options.h"

namespace dh {

inline constexpr int kWindowSideSmallest = 160;
inline constexpr int kWindowSideLargest = 16384;

struct WindowChoice {
    bool windowed = false;
    int width = 1024;
    int height = 768;
    bool operator==(const WindowChoice&) const = default;
};

WindowChoice WindowChoiceRead(const Options& options);
// Writes the choice into the options; false, and nothing written, for a size out of range.
bool WindowChoiceWrite(Options& options, const WindowChoice& choice);

}  // namespace dh
