// A window's pixels in memory the X server reads directly (the MIT shared memory extension), put
// to the window rectangle by rectangle without waiting for the server.
//
// SDL's window surface shares memory with the server too, but waits for a round trip after every
// put (XSync), so that the memory can be drawn into at once. Here a put only sends its requests.
// The memory may be drawn into again once the server has carried them out, and every event or
// reply the server sends names the last request it carried out: so the event pump, reading the
// pointer's motion or the completion event the last put of a present asks for, is what tells. Only
// when nothing has come in since the put does PutsFinish wait for a round trip, which at one frame
// per display refresh is almost never.
//
// Part of the SDL backend: it takes the X connection from SDL's window, whose event pump reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/backend.h"

struct SDL_Window;

namespace dh {

class X11SharedPixels {
  public:
    // Shared pixels of `width` x `height` for the window, four bytes each in the order B, G, R,
    // unused (0x00RRGGBB little-endian), the format of an X screen of depth 24. Null when the
    // window is not an X window, its pixels have another format, or the server cannot share memory
    // with this process (a remote display).
    static std::unique_ptr<X11SharedPixels> Create(SDL_Window* window, uint32_t width,
                                                   uint32_t height);
    ~X11SharedPixels();
    X11SharedPixels(const X11SharedPixels&) = delete;
    X11SharedPixels& operator=(const X11SharedPixels&) = delete;

    uint8_t* Pixels() const;
    uint32_t Pitch() const;
    uint32_t Width() const;
    uint32_t Height() const;

    // Sends the rectangles (inside the pixels) to the window, without waiting for the server.
    void Put(std::span<const ScreenRect> rects);
    // Whether a put may still be reading the pixels.
    bool Busy() const;
    // Returns once the server has read every put, waiting for a round trip only if nothing it sent
    // after the last put has come in yet. Call before drawing into the pixels.
    void PutsFinish();
    // How often PutsFinish had to wait; for tests and measurements.
    uint64_t Waits() const;

  private:
    struct State;
    explicit X11SharedPixels(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace dh
