// The program's command line.
//
//   deckhaven [--window | --fullscreen] [--seed N] [--frames N]
//   deckhaven --help | --version
//
// "--window" shows the game in a window (1024 x 768 at first) instead of the whole screen, and
// "--fullscreen" on the whole screen; either one wins over the way the last run was left (the
// later one when both are given); "--seed N" deals
// from generator state N instead of one taken from the clock, so a game can be replayed;
// "--frames N" ends the game after N frames (tests and measurements). Anything else, or a value
// that is not a whole number in range, is refused before any window opens: a typing error must
// not start a game that does something other than what was asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dh {

struct CommandLine {
    enum class Action : uint8_t { Play, Help, Version, Refused };
    Action action = Action::Play;
    bool windowed = false;
    bool screenChosen = false;  // --window or --fullscreen was given
    std::optional<uint32_t> seed;
    std::optional<uint32_t> frameLimit;  // from 1
    std::string refusal;                 // what was wrong, for Refused
};

CommandLine CommandLineParse(int argc, const char* const* argv);

// The usage text, several lines, each ending in a line feed.
const char* CommandLineUsage();

// True when a window can be opened at all: an X or Wayland display is named, or a video driver
// was chosen on purpose (SDL_VIDEODRIVER, as tests and measurements do).
bool DisplayReachable();

}  // namespace dh
