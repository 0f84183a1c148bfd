#include "platform/backend.h"

#include <utility>

#include "platform/display.h"

namespace dh {

namespace {
// The backend of the run, owned here from PlatformBackendStart to PlatformBackendStop. It is held
// by a plain pointer, not by a static object with a destructor: a process that ends through exit()
// without stopping the platform (Xlib ends the process that way when its connection breaks) must
// not tear the window down from a static destructor, talking to a server that is gone.
Backend* active = nullptr;
BackendKind activeKind = BackendKind::Headless;
}  // namespace

Backend* BackendActive() {
    return active;
}

void PlatformBackendStart(BackendKind kind) {
    PlatformBackendStop();
    active = (kind == BackendKind::Sdl ? BackendSdlCreate() : BackendHeadlessCreate()).release();
    activeKind = kind;
}

void PlatformBackendStop() {
    std::unique_ptr<Backend>(std::exchange(active, nullptr)).reset();  // the window closes first
    DisplayReset();
    PlatformCloseRequestClear();
}

BackendKind PlatformBackendKind() {
    return activeKind;
}

}  // namespace dh
