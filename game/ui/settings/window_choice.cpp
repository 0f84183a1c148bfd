#include "game/ui/settings/window_choice.h"

namespace dh {

namespace {

constexpr std::string_view kWindowKey = "window";
constexpr std::string_view kWidthKey = "window-width";
constexpr std::string_view kHeightKey = "window-height";

}  // namespace

WindowChoice WindowChoiceRead(const Options& options) {
    WindowChoice choice;
    choice.windowed = options.GetBool(kWindowKey, false);
    const auto width = options.GetInt(kWidthKey, kWindowSideSmallest, kWindowSideLargest);
    const auto height = options.GetInt(kHeightKey, kWindowSideSmallest, kWindowSideLargest);
    // A size is taken whole or not at all: half of one would give a window of a strange shape.
    if (width && height) {
        choice.width = static_cast<int>(*width);
        choice.height = static_cast<int>(*height);
    }
    return choice;
}

bool WindowChoiceWrite(Options& options, const WindowChoice& choice) {
    if (choice.width < kWindowSideSmallest || choice.width > kWindowSideLargest ||
        choice.height < kWindowSideSmallest || choice.height > kWindowSideLargest)
        return false;
    return options.SetBool(kWindowKey, choice.windowed) &&
           options.SetInt(kWidthKey, choice.width) && options.SetInt(kHeightKey, choice.height);
}

}  // namespace dh
