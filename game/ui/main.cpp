// Deckhaven's entry point: the command line is read, the platform starts up, runs the game's main
// routine and ends.
//
// A refused command line ends the program with status 2 before any window opens; "--help" and
// "--version" answer on standard output with status 0. Where no display can be reached at all the
// program says so instead of running without a window. Otherwise the platform's start-up (with
// the graphics library's steps as its hooks) runs GameMain and logs its end: status 0 for a normal
// end, the error line and status 1 when the game could not be played.
#include <cstdio>

#include "game/ui/command_line.h"
#include "game/ui/game_main.h"
#include "game/ui/settings/options.h"
#include "game/ui/settings/window_choice.h"
#include "gfx/graphics_start.h"
#include "platform/startup.h"

int main(int argc, char** argv) {
    const dh::CommandLine line = dh::CommandLineParse(argc, argv);
    switch (line.action) {
        case dh::CommandLine::Action::Help:
            std::fputs(dh::CommandLineUsage(), stdout);
            return 0;
        case dh::CommandLine::Action::Version:
            std::printf("Deckhaven %s\n", DECKHAVEN_VERSION);
            return 0;
        case dh::CommandLine::Action::Refused:
            std::fprintf(stderr, "deckhaven: %s\n%s", line.refusal.c_str(), dh::CommandLineUsage());
            return 2;
        case dh::CommandLine::Action::Play:
            break;
    }
    if (!dh::DisplayReachable()) {
        std::fputs(
            "deckhaven: no display to show the game on (neither DISPLAY nor "
            "WAYLAND_DISPLAY is set)\n",
            stderr);
        return 1;
    }
    dh::PlatformOptions platform;
    // The way the player last left the window, unless the command line names one.
    dh::Options options;
    dh::OptionsLoad(options);
    const dh::WindowChoice remembered = dh::WindowChoiceRead(options);
    platform.window = {.windowed = line.screenChosen ? line.windowed : remembered.windowed,
                       .width = remembered.width,
                       .height = remembered.height};
    const dh::GameMainOptions game{.seed = line.seed, .frameLimit = line.frameLimit};
    return dh::PlatformRun(platform, dh::GraphicsStartHooksMake(),
                           [&game] { return dh::GameMain(game); });
}
