// Xlib kept apart from the tests: its macros (None, DisplayWidth, ...) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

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

// The screen as 8-bit RGB bytes, row by row, read over a connection of our own (an empty display
// name means $DISPLAY); empty when the server cannot be reached or its screen is not true colour.
// Asked in this process rather than of a screenshot tool: the tests take pictures again and again
// while they wait, and starting a tool for each cost more than the rest of their work.
std::vector<uint8_t> RootPicture(const std::string& display) {
    ::Display* x = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (x == nullptr) return {};
    std::vector<uint8_t> rgb;
    const int screen = DefaultScreen(x);
    const Visual* visual = DefaultVisual(x, screen);
    const int w = DisplayWidth(x, screen), h = DisplayHeight(x, screen);
    const bool trueColour = visual->c_class == TrueColor && visual->red_mask != 0 &&
                            visual->green_mask != 0 && visual->blue_mask != 0;
    XImage* image = trueColour ? XGetImage(x, RootWindow(x, screen), 0, 0, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), AllPlanes, ZPixmap)
                               : nullptr;
    if (image != nullptr) {
        // Each channel widened to eight bits the way a screenshot tool does: v * 255 / max.
        struct Channel {
            unsigned long mask;
            int shift;
            unsigned long max;
            uint8_t Of(unsigned long pixel) const {
                return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
            }
        };
        const auto channel = [](unsigned long mask) {
            return Channel{mask, std::countr_zero(mask), mask >> std::countr_zero(mask)};
        };
        const Channel red = channel(image->red_mask), green = channel(image->green_mask),
                      blue = channel(image->blue_mask);
        rgb.resize(size_t(w) * size_t(h) * 3);
        size_t at = 0;
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(image->data) +
                              static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line);
            for (int i = 0; i < w; ++i) {
                const unsigned long pixel =
                    direct ? row[4 * i] | (row[4 * i + 1] << 8) | (row[4 * i + 2] << 16) |
                                 (static_cast<unsigned long>(row[4 * i + 3]) << 24)
                           : XGetPixel(image, i, y);
                rgb[at++] = red.Of(pixel);
                rgb[at++] = green.Of(pixel);
                rgb[at++] = blue.Of(pixel);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return rgb;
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
