// Deckhaven's entry point: the platform starts up, runs the game's main routine and ends.
//
// The graphics library's start-up steps (fonts, cursors, the frame tick) join the platform's start-
// up through their hooks. The game's main loop does not exist yet, so the main routine is empty:
// the program opens its window, logs its banner and its end line, and ends with status 0.
#include "gfx/graphics_start.h"
#include "platform/startup.h"

namespace {

void GameMainRoutine() {}

}  // namespace

int main(int argc, char** argv) {
    const dh::PlatformOptions options = dh::PlatformOptionsParse(argc, argv);
    return dh::PlatformRun(options, dh::GraphicsStartHooksMake(), GameMainRoutine);
}
