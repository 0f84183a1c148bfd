// Xlib kept apart from the tests: its macros (None, DisplayWidth, ...) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "platform/x11_window.h"

namespace dh::testing {

// A window manager has taken the screen: it names its check window on the root window
// (_NET_SUPPORTING_WM_CHECK), as the desktop rules ask of it.
bool WindowManagerRunning(const std::string& display) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    bool running = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success) {
            running = type == XA_WINDOW && count == 1;
        }
        if (data != nullptr) XFree(data);
    }
    XCloseDisplay(x);
    return running;
}

// Sends what a window manager sends when its close button is pressed: WM_PROTOCOLS with
// WM_DELETE_WINDOW.
bool WindowCloseRequestSend(const std::string& display, unsigned long window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return sent != 0;
}

// Grabs the X server from a connection of its own, so that the requests of every other client
// wait; null when the display cannot be opened. Closing the connection releases the grab.
void* ServerGrab(const std::string& display) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return nullptr;
    XGrabServer(x);
    XSync(x, False);
    return x;
}

void ServerRelease(void* grab) {
    if (grab == nullptr) return;
    auto* x = static_cast<::Display*>(grab);
    XUngrabServer(x);
    XCloseDisplay(x);
}

// A round trip on SDL's own connection to the server: Xlib reads whatever came before the reply
// into its event queue, where SDL's pump has not looked yet.
bool SdlConnectionSync(SDL_Window* window) {
    const std::optional<X11Window> x = X11WindowOf(window);
    if (!x) return false;
    XSync(x->display, False);
    return true;
}

}  // namespace dh::testing
