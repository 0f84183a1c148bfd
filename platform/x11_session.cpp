/*
 * Gives the SDL backend Xlib's answers about the window SDL made: its size as the server has it,
 * whether a window manager runs, a direct move and resize, and an I/O error handler that ends the
 * process at once; the window functions find the X display and window behind SDL's window first.
 */
#include "platform/x11_session.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include "platform/startup.h"
#include "platform/x11_window.h"

namespace dh {

namespace {

// Xlib must not get control back: it would end the process through exit() itself.
[[noreturn]] int ConnectionLost(Display*) {
    // _exit skips exit handlers and static destructors, so none of them can touch the dead
    // connection.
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

bool X11WindowManagerRunning(SDL_Window* window) {
    const std::optional<X11Window> x = X11WindowOf(window);
    if (!x) return true;  // not X: the window system's own business
    // With only-if-exists, a missing atom gives 0: no manager ever named one, so none runs.
    const Atom check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool running = false;
    if (XGetWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success)
        running = type == XA_WINDOW && count == 1;
    // Xlib may return data on any successful call, even of the wrong type, so it is freed on every
    // path.
    if (data != nullptr) XFree(data);
    return running;
}

void X11WindowPlace(SDL_Window* window, int x, int y, int width, int height) {
    const std::optional<X11Window> w = X11WindowOf(window);
    if (!w || width <= 0 || height <= 0) return;
    XMoveResizeWindow(w->display, w->window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Flushed so a bare server carries out the move now rather than when Xlib next sends its
    // buffer.
    XFlush(w->display);
}

void X11ConnectionLossHandle() {
    XSetIOErrorHandler(&ConnectionLost);
}

}  // namespace dh
