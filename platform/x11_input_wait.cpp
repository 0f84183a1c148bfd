/*
 * Xlib's own connection descriptor, taken from SDL's window by Create, serves both calls: Pending
 * asks Xlib after a flush, and WaitUntil blocks in ppoll on that descriptor and, when given, one
 * more.
 */
#include "platform/x11_input_wait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <optional>

#include "platform/clock.h"
#include "platform/x11_window.h"

namespace dh {

struct X11InputWait::State {
    Display* display = nullptr;
    int fd = -1;
};

X11InputWait::X11InputWait(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11InputWait::~X11InputWait() = default;

std::unique_ptr<X11InputWait> X11InputWait::Create(SDL_Window* window) {
    const std::optional<X11Window> x = X11WindowOf(window);
    if (!x) return nullptr;
    auto s = std::make_unique<State>();
    s->display = x->display;
    s->fd = ConnectionNumber(s->display);
    if (s->fd < 0) return nullptr;
    return std::unique_ptr<X11InputWait>(new X11InputWait(std::move(s)));
}

bool X11InputWait::Pending() {
    return XEventsQueued(s_->display, QueuedAfterFlush) > 0;
}

X11InputWait::End X11InputWait::WaitUntil(uint64_t deadline, int other) {
    const uint64_t at = MonotonicNanoseconds();
    // A deadline already reached returns at once, so ppoll never gets a zero timeout.
    if (at >= deadline) return End::Early;
    const uint64_t left = deadline - at;
    // The nanoseconds left split into seconds and remainder: 1,500,000,000 left gives {1,
    // 500000000}.
    const timespec timeout{static_cast<time_t>(left / 1000000000ull),
                           static_cast<long>(left % 1000000000ull)};
    pollfd watched[2] = {{s_->fd, POLLIN, 0}, {other, POLLIN, 0}};
    // With `other` at -1 only the first entry is passed, so the unused one is never polled.
    const int ready = ppoll(watched, other >= 0 ? 2 : 1, &timeout, nullptr);
    if (ready == 0) return End::Deadline;
    // A failed ppoll, such as one a signal interrupted, counts as Early.
    if (ready < 0) return End::Early;
    // When both are readable the server wins, since its entry is checked first.
    return watched[0].revents != 0 ? End::Server : End::Other;
}

}  // namespace dh
