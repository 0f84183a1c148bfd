// The headless backend: no window system at all. It keeps its own copy of what was shown, into
// which each present copies only the rectangles it names, like a window would, so a rectangle the
// screen update forgot shows up in the tests as a stale pixel; events and the pointer are scripted.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/headless.h"

namespace dh {

namespace {

struct HeadlessState {
    std::deque<BackendEvent> events;
    PointerReading pointer;
    bool pointerFails = false;
    HeadlessWarp warp{0, 0, 0};
    std::vector<uint32_t> depths = {8, 15, 16, 24, 32};
    bool windowFails = false;
    bool inputFails = false;
    HeadlessFrame frame;
};
HeadlessState headless;

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend() {
        // A fresh backend starts with nothing queued, but keeps what the test configured for it.
        headless.events.clear();
        headless.frame = HeadlessFrame{};
        headless.warp = {0, 0, 0};
    }
    bool WindowCreate(const WindowOptions&) override { return !headless.windowFails; }
    bool InputStart() override { return !headless.inputFails; }
    bool EventTake(BackendEvent& event) override {
        if (headless.events.empty()) return false;
        event = headless.events.front();
        headless.events.pop_front();
        return true;
    }
    DepthOffer DepthOffered(uint32_t depth) override {
        // A memory screen shows every depth it offers as it is.
        const bool offered = std::find(headless.depths.begin(), headless.depths.end(), depth) !=
                             headless.depths.end();
        return offered ? DepthOffer::AsIs : DepthOffer::No;
    }
    bool ModeSet(uint32_t, uint32_t, uint32_t) override { return true; }
    void Present(const FrameView& view, std::span<const ScreenRect> changed) override {
        HeadlessFrame& frame = headless.frame;
        const size_t size = static_cast<size_t>(view.pitch) * view.height;
        if (frame.width != view.width || frame.height != view.height || frame.pitch != view.pitch ||
            frame.depth != view.depth || frame.pixels.size() != size) {
            // A new mode: a window of the new size shows black until something is shown.
            frame.pixels.assign(size, 0);
            frame.width = view.width;
            frame.height = view.height;
            frame.pitch = view.pitch;
            frame.depth = view.depth;
        }
        // The rows go with memcpy: the two buffers never overlap, and under AddressSanitizer a copy
        // that may overlap (what std::copy_n becomes) runs a byte at a time.
        const size_t bytes = (view.depth + 7) / 8;
        for (const ScreenRect& r : changed) {
            for (int32_t y = r.y; y < r.y + r.h; ++y) {
                const size_t at =
                    static_cast<size_t>(y) * view.pitch + static_cast<size_t>(r.x) * bytes;
                std::memcpy(frame.pixels.data() + at, view.pixels + at,
                            static_cast<size_t>(r.w) * bytes);
            }
        }
        frame.changed.assign(changed.begin(), changed.end());
        frame.palette = *view.palette;
        ++frame.presents;
    }
    bool PointerRead(PointerReading& reading) override {
        if (headless.pointerFails) return false;
        reading = headless.pointer;
        return true;
    }
    void PointerWarp(int32_t x, int32_t y) override {
        headless.warp = {x, y, headless.warp.count + 1};
        headless.pointer.x = x;
        headless.pointer.y = y;
    }
};

}  // namespace

std::unique_ptr<Backend> BackendHeadlessCreate() {
    return std::make_unique<HeadlessBackend>();
}

void HeadlessKeyQueue(uint8_t code) {
    headless.events.push_back({BackendEvent::Kind::Key, code});
}

void HeadlessKeyTap(uint8_t code) {
    HeadlessKeyQueue(code);
    HeadlessKeyQueue(static_cast<uint8_t>(code | 0x80));
}

void HeadlessCloseQueue() {
    headless.events.push_back({BackendEvent::Kind::CloseRequest, 0});
}

uint32_t HeadlessEventCount() {
    return static_cast<uint32_t>(headless.events.size());
}

void HeadlessPointerSet(int32_t x, int32_t y, uint16_t buttons) {
    headless.pointer = {x, y, buttons};
}

void HeadlessPointerFail(bool fail) {
    headless.pointerFails = fail;
}

HeadlessWarp HeadlessLastWarp() {
    return headless.warp;
}

void HeadlessDepthsOffer(std::vector<uint32_t> depths) {
    headless.depths = std::move(depths);
}

void HeadlessWindowFail(bool fail) {
    headless.windowFails = fail;
}

void HeadlessInputFail(bool fail) {
    headless.inputFails = fail;
}

const HeadlessFrame& HeadlessFrameLast() {
    return headless.frame;
}

}  // namespace dh
