#include "platform/x11_input_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

namespace dh {

struct X11InputWait::State {
    Display* display = nullptr;
    int fd = -1;
};

X11InputWait::X11InputWait(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11InputWait::~X11InputWait() = default;

std::unique_ptr<X11InputWait> X11InputWait::Create(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return nullptr;
    auto s = std::make_unique<State>();
    s->display = info.info.x11.display;
    s->fd = ConnectionNumber(s->display);
    if (s->fd < 0) return nullptr;
    return std::unique_ptr<X11InputWait>(new X11InputWait(std::move(s)));
}

bool X11InputWait::Pending() {
    return XEventsQueued(s_->display, QueuedAfterFlush) > 0;
}

bool X11InputWait::WaitUntil(uint64_t deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t at =
        static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
    if (at >= deadline) return false;
    const uint64_t left = deadline - at;
    const timespec timeout{static_cast<time_t>(left / 1000000000ull),
                           static_cast<long>(left % 1000000000ull)};
    pollfd connection{s_->fd, POLLIN, 0};
    return ppoll(&connection, 1, &timeout, nullptr) == 0;
}

}  // namespace dh
