#include "platform/x11_session.h"

#include <unistd.h>

#include "platform/startup.h"
#include "platform/x11_window.h"

namespace dh {

namespace {

// Xlib must not get control back: it would end the process through exit() itself.
[[noreturn]] int ConnectionLost(Display*) {
    LogText(kLogFailed);
    _exit(1);
}

}  // namespace

std::optional<X11Size> X11WindowSize(SDL_Window* window) {
    const std::optional<X11Window> x = X11WindowOf(window);
    if (!x) return std::nullopt;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x->display, x->window, &attributes) == 0) return std::nullopt;
    return X11Size{attributes.width, attributes.height};
}

void X11ConnectionLossHandle() {
    XSetIOErrorHandler(&ConnectionLost);
}

}  // namespace dh
