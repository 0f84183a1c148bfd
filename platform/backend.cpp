#include "platform/backend.h"

#include "platform/display.h"

namespace dh {

namespace {
std::unique_ptr<Backend> active;
BackendKind activeKind = BackendKind::Headless;
}  // namespace

Backend* BackendActive() {
    return active.get();
}

void PlatformBackendStart(BackendKind kind) {
    PlatformBackendStop();
    active = kind == BackendKind::Sdl ? BackendSdlCreate() : BackendHeadlessCreate();
    activeKind = kind;
}

void PlatformBackendStop() {
    active.reset();
    DisplayReset();
    PlatformCloseRequestClear();
}

BackendKind PlatformBackendKind() {
    return activeKind;
}

}  // namespace dh
