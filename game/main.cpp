// Deckhaven's entry point: the platform starts up, runs the game's main routine and ends.
//
// The graphics library's start-up steps (fonts, cursors, the frame tick) join the platform's start-
// up through their hooks. The main routine (game/main_loop.h) shows the table until the player
// leaves; the platform then logs its end line and the program ends with status 0, or, when the
// routine could not run (no display mode, no background), with the error line and status 1.
//
// Besides the platform's own options ("--window"), the program takes "--frames N", which ends the
// main loop after N frames so that tests and measurements can run the real program unattended.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "game/main_loop.h"
#include "gfx/graphics_start.h"
#include "platform/startup.h"

namespace {

// "--frames N" with N a decimal number from 1; a malformed or missing N drops the option, so a
// typing error leaves the program running as the player would start it.
std::optional<uint32_t> FrameLimitParse(int argc, const char* const* argv) {
    std::optional<uint32_t> limit;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc) continue;
        const char* text = argv[++i];
        const char* end = text + std::strlen(text);
        uint32_t value = 0;
        const auto [stop, error] = std::from_chars(text, end, value);
        if (error == std::errc() && stop == end && value > 0) limit = value;
    }
    return limit;
}

}  // namespace

int main(int argc, char** argv) {
    const dh::PlatformOptions options = dh::PlatformOptionsParse(argc, argv);
    const dh::MainLoopOptions loop{.frameLimit = FrameLimitParse(argc, argv)};
    return dh::PlatformRun(options, dh::GraphicsStartHooksMake(),
                           [&loop] { return dh::GameMainLoop(loop); });
}
