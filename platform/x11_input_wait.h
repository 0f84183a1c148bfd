// Waiting for the X server to say something: how the SDL backend lets an idle game sleep longer
// than one display refresh without answering input any later.
//
// SDL's event pump reads the X connection; this only looks. Pending moves whatever xcb already
// read into Xlib's queue (where the next pump finds it) and tells whether anything waits there or
// on the connection; WaitUntil sleeps until the connection or one other descriptor (the tick
// thread's, in the backend) can be read, or a deadline passes. After Pending said no, anything the
// server sends makes the connection readable, so a wait started then misses nothing.
//
// Part of the SDL backend: it takes the X connection from SDL's window.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace dh {

class X11InputWait {
  public:
    // Null when the window is not an X window.
    static std::unique_ptr<X11InputWait> Create(SDL_Window* window);
    ~X11InputWait();
    X11InputWait(const X11InputWait&) = delete;
    X11InputWait& operator=(const X11InputWait&) = delete;

    // Whether anything the server sent is still unread by SDL's pump: in Xlib's queue, in xcb's,
    // or on the connection. Sends what is waiting to be sent first.
    bool Pending();
    // How a wait ended.
    enum class End : uint8_t {
        Deadline,  // nothing came
        Server,    // the connection has something to read
        Other,     // the other descriptor became readable; nothing from the server
        Early,     // a signal, or a deadline already passed when the wait began
    };
    // Sleeps until `deadline` (MonotonicNanoseconds), until the connection has
    // something to read, or until `other` (a descriptor, or -1 for none) becomes readable,
    // whichever comes first; a signal ends it too.
    End WaitUntil(uint64_t deadline, int other);

  private:
    struct State;
    explicit X11InputWait(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace dh
