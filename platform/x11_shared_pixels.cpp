#include "platform/x11_shared_pixels.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

#include "platform/x11_window.h"

namespace dh {

struct X11SharedPixels::State {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    unsigned long lastPut = 0;  // request number of the last put
    uint64_t waits = 0;

    ~State() {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);  // detached by the server before the memory goes
        }
        if (image != nullptr) {
            image->data = nullptr;  // the shared memory is not Xlib's to free
            XDestroyImage(image);
        }
        if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
        if (gc != nullptr) XFreeGC(display, gc);
    }
};

X11SharedPixels::X11SharedPixels(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11SharedPixels::~X11SharedPixels() = default;

std::unique_ptr<X11SharedPixels> X11SharedPixels::Create(SDL_Window* window, uint32_t width,
                                                         uint32_t height) {
    if (window == nullptr || width == 0 || height == 0 || width > 16384 || height > 16384)
        return nullptr;
    const std::optional<X11Window> x = X11WindowOf(window);
    if (!x || XShmQueryExtension(x->display) != True) return nullptr;
    auto s = std::make_unique<State>();
    s->display = x->display;
    s->window = x->window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(s->display, s->window, &attributes) == 0) return nullptr;
    const Visual* visual = attributes.visual;
    if (attributes.depth != 24 || visual == nullptr || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;
    s->image = XShmCreateImage(s->display, attributes.visual, 24, ZPixmap, nullptr, &s->segment,
                               width, height);
    if (s->image == nullptr) return nullptr;
    if (s->image->bits_per_pixel != 32 || s->image->byte_order != LSBFirst) return nullptr;
    const size_t bytes = static_cast<size_t>(s->image->bytes_per_line) * height;
    s->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s->segment.shmid < 0) return nullptr;
    void* memory = shmat(s->segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(s->segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    s->segment.shmaddr = s->image->data = static_cast<char*>(memory);
    s->segment.readOnly = False;

    // Attached through XCB, which hands a refusal (a server that cannot reach this process's
    // memory, as over a network) back to this call instead of to a process-wide error handler.
    xcb_connection_t* connection = XGetXCBConnection(s->display);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_generic_error_t* refused = xcb_request_check(
        connection,
        xcb_shm_attach_checked(connection, segment, static_cast<uint32_t>(s->segment.shmid), 0));
    // The segment goes away with the last detach, even if this process ends abruptly.
    shmctl(s->segment.shmid, IPC_RMID, nullptr);
    if (refused != nullptr) {
        std::free(refused);
        return nullptr;
    }
    s->segment.shmseg = segment;
    s->attached = true;

    s->gc = XCreateGC(s->display, s->window, 0, nullptr);
    if (s->gc == nullptr) return nullptr;
    return std::unique_ptr<X11SharedPixels>(new X11SharedPixels(std::move(s)));
}

uint8_t* X11SharedPixels::Pixels() const {
    return reinterpret_cast<uint8_t*>(s_->image->data);
}
uint32_t X11SharedPixels::Pitch() const {
    return static_cast<uint32_t>(s_->image->bytes_per_line);
}
uint32_t X11SharedPixels::Width() const {
    return static_cast<uint32_t>(s_->image->width);
}
uint32_t X11SharedPixels::Height() const {
    return static_cast<uint32_t>(s_->image->height);
}

void X11SharedPixels::Put(std::span<const ScreenRect> rects) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const ScreenRect& r = rects[i];
        // Requests are carried out in order: once the last put is, all of them are. Its completion
        // event makes sure something comes in to say so.
        const bool last = i + 1 == rects.size();
        if (last) s_->lastPut = NextRequest(s_->display);
        XShmPutImage(s_->display, s_->window, s_->gc, s_->image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), last ? True : False);
    }
    XFlush(s_->display);
}

bool X11SharedPixels::Busy() const {
    return LastKnownRequestProcessed(s_->display) < s_->lastPut;
}

void X11SharedPixels::PutsFinish() {
    if (!Busy()) return;
    // Every request sent before the round trip has been carried out when it returns.
    XSync(s_->display, False);
    ++s_->waits;
}

uint64_t X11SharedPixels::Waits() const {
    return s_->waits;
}

}  // namespace dh
