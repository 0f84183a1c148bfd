// Xlib kept apart from the tests: its macros (None, DisplayWidth, ...) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11_window.h"
#include "tests/platform/root_camera.h"

namespace dh::testing {

namespace {
// One property of a window as the server holds it, freed with it. `data` is null when the window
// has no such property, or one of another type (`type` then names that type).
struct WindowProperty {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;

    WindowProperty(::Display* x, Window window, Atom name, Atom wanted, long length) {
        unsigned long after = 0;
        if (name == None || wanted == None ||
            XGetWindowProperty(x, window, name, 0, length, False, wanted, &type, &format, &count,
                               &after, &data) != Success) {
            data = nullptr;
        }
    }
    ~WindowProperty() {
        if (data != nullptr) XFree(data);
    }
    WindowProperty(const WindowProperty&) = delete;
    WindowProperty& operator=(const WindowProperty&) = delete;
    bool Is(Atom wanted) const { return data != nullptr && type == wanted; }
};
}  // namespace

// A window manager has taken the screen: it names its check window on the root window
// (_NET_SUPPORTING_WM_CHECK), as the desktop rules ask of it.
bool WindowManagerRunning(const std::string& display) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    bool running = false;
    {
        const WindowProperty property(x, DefaultRootWindow(x), check, XA_WINDOW, 1);
        running = property.Is(XA_WINDOW) && property.count == 1;
    }
    XCloseDisplay(x);
    return running;
}

namespace {
// A window may go away while the tree is walked: its error must not end the test program, which is
// what Xlib's own handler does.
int ErrorIgnore(::Display*, XErrorEvent*) {
    return 0;
}

// The window's title as the desktop shows it: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string WindowTitle(::Display* x, Window window, Atom netName, Atom utf8) {
    const WindowProperty property(x, window, netName, utf8, 1024);
    if (property.Is(utf8) && property.format == 8)
        return {reinterpret_cast<const char*>(property.data), property.count};
    std::string title;
    char* name = nullptr;
    if (XFetchName(x, window, &name) != 0 && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
    return title;
}

// Depth first from `window`, parents before children, as xdotool's search goes.
Window ViewableFind(::Display* x, Window window, const std::string& name, Atom netName, Atom utf8) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable &&
        WindowTitle(x, window, netName, utf8) == name) {
        return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = ViewableFind(x, children[i], name, netName, utf8);
    }
    if (children != nullptr) XFree(children);
    return found;
}
}  // namespace

std::string VisibleWindowFind(const std::string& display, const std::string& name) {
    ::Display* x = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (x == nullptr) return "";
    XSync(x, False);
    const auto previous = XSetErrorHandler(ErrorIgnore);
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", True);
    Window found = 0;
    for (int screen = 0; screen < ScreenCount(x) && found == 0; ++screen)
        found = ViewableFind(x, RootWindow(x, screen), name, netName, utf8);
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return found == 0 ? "" : std::to_string(found);
}

// Pictures of a screen, taken in this process rather than by a screenshot tool: the tests take
// them again and again while they wait, and starting a tool for each cost more than the rest of
// their work. A camera keeps its connection and, where the server shares memory with its clients
// (MIT-SHM), an image the server writes the screen into directly; the caller's picture keeps its
// memory too. Each picture of a large screen through a reply and a fresh buffer cost the server a
// copy into the connection, this process a copy out of it, and fresh pages for both buffers.
struct RootCamera::State {
    ::Display* x = nullptr;
    XImage* image = nullptr;  // shared with the server; null without MIT-SHM
    XShmSegmentInfo shm{};
    bool attached = false;
    int width = 0, height = 0;

    void ImageDrop() {
        if (attached) XShmDetach(x, &shm);
        if (image != nullptr) XDestroyImage(image);  // frees the structure, not the shared memory
        if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
        image = nullptr;
        shm = {};
        attached = false;
    }
    // An attach the server refuses comes back as an X error: caught here instead of by Xlib's
    // default handler, which would end the process. Xlib hands its handler nothing of ours, so
    // the flag is where the handler leaves its answer (the tests take pictures on one thread).
    static int AttachError(::Display*, XErrorEvent*) {
        attachFailed = true;
        return 0;
    }
    static inline bool attachFailed = false;
    void ImageMake(Visual* visual, int depth) {
        if (!XShmQueryExtension(x)) return;
        image = XShmCreateImage(x, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image == nullptr) return;
        shm.shmid =
            shmget(IPC_PRIVATE,
                   static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height),
                   IPC_CREAT | 0600);
        if (shm.shmid < 0) return ImageDrop();
        void* at = shmat(shm.shmid, nullptr, 0);
        shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides have detached
        if (at == reinterpret_cast<void*>(-1)) return ImageDrop();
        shm.shmaddr = image->data = static_cast<char*>(at);
        shm.readOnly = False;
        XSync(x, False);
        attachFailed = false;
        const auto previous = XSetErrorHandler(AttachError);
        attached = XShmAttach(x, &shm) != 0;
        XSync(x, False);
        XSetErrorHandler(previous);
        if (attachFailed) attached = false;
        if (!attached) ImageDrop();
    }
};

RootCamera::RootCamera(const std::string& display) : s_(std::make_unique<State>()) {
    s_->x = XOpenDisplay(display.c_str());
}

RootCamera::~RootCamera() {
    if (s_->x == nullptr) return;
    s_->ImageDrop();
    XCloseDisplay(s_->x);
}

bool RootCamera::Take(std::vector<uint8_t>& rgb) {
    State& s = *s_;
    rgb.clear();
    if (s.x == nullptr) return false;
    const int screen = DefaultScreen(s.x);
    Visual* visual = DefaultVisual(s.x, screen);
    const int w = DisplayWidth(s.x, screen), h = DisplayHeight(s.x, screen);
    const bool trueColour = visual->c_class == TrueColor && visual->red_mask != 0 &&
                            visual->green_mask != 0 && visual->blue_mask != 0;
    if (!trueColour) return false;
    if (w != s.width || h != s.height) {
        s.ImageDrop();
        s.width = w;
        s.height = h;
        s.ImageMake(visual, DefaultDepth(s.x, screen));
    }
    XImage* image = nullptr;
    if (s.image != nullptr) {
        if (XShmGetImage(s.x, RootWindow(s.x, screen), s.image, 0, 0, AllPlanes)) image = s.image;
    } else {
        image = XGetImage(s.x, RootWindow(s.x, screen), 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
    }
    if (image == nullptr) return false;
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
    if (image != s.image) XDestroyImage(image);
    return true;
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
