// The window registry: which windows make up the screen, and in what order they are drawn.
//
// Up to 256 windows in three consecutive groups, each with a count: ScreenObjectAdd puts a window
// at the end of the middle group, ScreenObjectAppend at the very end, so that what is appended
// stays on top of what is added later. The first group is kept for windows below everything
// (nothing registers there yet). Registering twice changes nothing.
//
// A window carries the group it was first registered in (255 before that); a window of an
// earlier group is left where it is rather than moved. The game's main window, once named with
// ScreenMainWindowSet, is registered by every update (a no-op once it is in), so the game never
// has to remember to.
//
// Removing a window closes the gap and tells the pointer routing to forget it: it gets no more
// callbacks and stops being the active window.
#include <array>

#include "gfx/screen_internal.h"

namespace dh {

namespace {

constexpr uint32_t kRegistrySize = 256;

struct Registered {
    WindowObject* window;
    uint16_t owner;
};

struct Registry {
    std::array<Registered, kRegistrySize> entries{};
    std::array<uint32_t, 3> groupCounts{};
    uint8_t currentGroup = 0;
    WindowObject* mainWindow = nullptr;
};

Registry& R() {
    static Registry registry;
    return registry;
}

bool Register(WindowObject* window, bool append) {
    Registry& r = R();
    if (window == nullptr) return false;
    if (window->group == kWindowNoGroup) window->group = r.currentGroup;
    if (window->group != r.currentGroup) return true;
    const uint32_t count = screen::RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (r.entries[i].window == window && r.entries[i].owner == window->owner) return true;
    }
    if (count >= kRegistrySize) return false;
    const uint32_t at = append ? count : r.groupCounts[0] + r.groupCounts[1];
    for (uint32_t i = count; i > at; --i)
        r.entries[i] = r.entries[i - 1];
    r.entries[at] = {window, window->owner};
    ++r.groupCounts[append ? 2 : 1];
    return true;
}

}  // namespace

namespace screen {

uint32_t RegistryCount() {
    const Registry& r = R();
    return r.groupCounts[0] + r.groupCounts[1] + r.groupCounts[2];
}

WindowObject& RegistryWindow(uint32_t i) {
    return *R().entries[i].window;
}

bool RegistryHolds(const WindowObject* window) {
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (R().entries[i].window == window) return true;
    }
    return false;
}

WindowObject* RegistryWindowAt(int32_t x, int32_t y) {
    for (uint32_t i = RegistryCount(); i-- > 0;) {
        WindowObject& w = RegistryWindow(i);
        if ((w.events & kWindowEventNoInput) != 0) continue;
        if (x >= w.x && y >= w.y && x < w.x + static_cast<int64_t>(w.width) &&
            y < w.y + static_cast<int64_t>(w.height))
            return &w;
    }
    return nullptr;
}

void RegistryMainWindowAdd() {
    if (R().mainWindow != nullptr) Register(R().mainWindow, false);
}

void RegistryReset() {
    R() = Registry{};
}

}  // namespace screen

void ScreenMainWindowSet(WindowObject* window) {
    R().mainWindow = window;
}

bool ScreenObjectAdd(WindowObject* window) {
    return Register(window, false);
}

bool ScreenObjectAppend(WindowObject* window) {
    return Register(window, true);
}

bool ScreenObjectRemove(WindowObject* window) {
    Registry& r = R();
    const uint32_t count = screen::RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (r.entries[i].window != window) continue;
        const uint32_t group = i < r.groupCounts[0]                      ? 0
                               : i < r.groupCounts[0] + r.groupCounts[1] ? 1
                                                                         : 2;
        for (uint32_t k = i; k + 1 < count; ++k)
            r.entries[k] = r.entries[k + 1];
        r.entries[count - 1] = {};
        --r.groupCounts[group];
        screen::PointerRoutingForget(window);
        return true;
    }
    return false;
}

std::vector<WindowObject*> ScreenObjects() {
    std::vector<WindowObject*> out;
    for (uint32_t i = 0; i < screen::RegistryCount(); ++i)
        out.push_back(&screen::RegistryWindow(i));
    return out;
}

}  // namespace dh
