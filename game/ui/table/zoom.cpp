#include "game/ui/table/zoom.h"

#include <algorithm>

namespace dh {

namespace {

// One step; false once both directions have reached the card size and nothing grows any more.
bool ZoomStep(LiftZoom& zoom, uint64_t fullWidth, uint64_t fullHeight, uint64_t widthStep) {
    bool grew = false;
    if (zoom.extraWidth < fullWidth) {
        // Capped, because a card wider than tall would step past its own width.
        zoom.extraWidth = static_cast<uint32_t>(std::min(zoom.extraWidth + widthStep, fullWidth));
        grew = true;
    }
    if (zoom.extraHeight < fullHeight) {
        zoom.extraHeight =
            static_cast<uint32_t>(std::min<uint64_t>(zoom.extraHeight + 65536u, fullHeight));
        grew = true;
    }
    return grew;
}

}  // namespace

void ZoomGrow(LiftZoom& zoom, uint32_t cardWidth, uint32_t cardHeight, uint32_t nowMs) {
    if (cardWidth == 0 || cardHeight == 0) return;
    // In 16.16, clamped to what the 32-bit fields can hold.
    const uint64_t fullWidth =
        std::min<uint64_t>(static_cast<uint64_t>(cardWidth) << 16, UINT32_MAX);
    const uint64_t fullHeight =
        std::min<uint64_t>(static_cast<uint64_t>(cardHeight) << 16, UINT32_MAX);
    const uint64_t widthStep = (static_cast<uint64_t>(cardWidth) << 16) / cardHeight;

    if (zoom.extraWidth == 0 && zoom.extraHeight == 0) {
        ZoomStep(zoom, fullWidth, fullHeight, widthStep);
        zoom.lastStepMs = nowMs;
        return;
    }
    // The counter wraps after 2^32 ms; unsigned subtraction keeps the difference right across it.
    const uint32_t elapsed = nowMs - zoom.lastStepMs;
    zoom.lastStepMs = nowMs - elapsed % kZoomStepMs;
    // After a long pause most of the due steps would change nothing; stop once fully grown.
    for (uint32_t steps = elapsed / kZoomStepMs; steps > 0; --steps) {
        if (!ZoomStep(zoom, fullWidth, fullHeight, widthStep)) break;
    }
}

}  // namespace dh
