// The X connection and window behind an SDL window, for the parts of the SDL backend that talk to
// the X server themselves (X11SharedPixels, X11InputWait, x11_session). Only their sources include
// it: it brings in Xlib, whose macros clash with other headers.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct SDL_Window;

namespace dh {

struct X11Window {
    Display* display;
    Window window;
};

// Empty when the window is not an X window (another video driver) or has no connection.
std::optional<X11Window> X11WindowOf(SDL_Window* window);

}  // namespace dh
