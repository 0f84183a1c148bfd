/*
 * Asks SDL which X display and window lie behind an SDL window, giving nothing for a null window
 * or another video driver.
 */
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace dh {

std::optional<X11Window> X11WindowOf(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace dh
