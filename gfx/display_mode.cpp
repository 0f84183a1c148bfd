// The display mode and what goes with it.
//
// VideoModeSet asks the platform for the mode (nothing when it is already current), and once it is
// granted writes the display descriptor into the "GFXD" system record (the mode and the full,
// visible and clip rectangles, all the whole screen), confines the pointer to the screen and
// tells the update to draw everything. A refused mode leaves the old one in place.
//
// An 8-bit screen shows palette indices, so the platform gets the standard palette with the mode
// and again whenever the palette in use changes; the colours handed over are kept, both to notice
// a change and for screenshots. Without a standard palette the screen is handed all black.
//
// The platform side (mode, lock, restore, unlock, one message, palette, peek) comes through a
// ScreenPlatform, the platform's own display binding unless a test installs another.
#include <algorithm>
#include <array>

#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/pixel_family.h"
#include "gfx/resources.h"
#include "gfx/screen_internal.h"
#include "platform/startup.h"

namespace dh {

namespace {

void RestoreNothing() {}

void ScreenShow(std::span<const ScreenRect> changed) {
    ScreenUnlock(changed);
}

const ScreenPlatform kPlatformDisplay = {DisplayModeSet, ScreenLock,  RestoreNothing,
                                         ScreenShow,     MessagePump, ScreenPaletteSet,
                                         ScreenPeek};

// Used for the black fill of a frame when no standard palette is loaded: index 0 is black.
const uint8_t kBlackPalette[kImagePaletteSize] = {};

struct Display {
    const ScreenPlatform* platform = &kPlatformDisplay;
    screen::Mode mode;
    std::array<uint8_t, kImagePaletteSize> handedPalette{};
    bool paletteHanded = false;
};

Display& D() {
    static Display display;
    return display;
}

void DescriptorWrite(uint32_t width, uint32_t height, uint32_t depth) {
    SystemRecord* record = SystemRecordFind("GFXD");
    if (record == nullptr || record->data.size() < kDescriptorSize) return;
    uint8_t* d = record->data.data();
    RecSet32(d, 0, width);
    RecSet32(d, 4, height);
    d[8] = static_cast<uint8_t>(depth);
    for (uint32_t r = 0; r < 3; ++r) {
        RecSet32(d, 12 + 16 * r, 0);
        RecSet32(d, 16 + 16 * r, 0);
        RecSet32(d, 20 + 16 * r, width);
        RecSet32(d, 24 + 16 * r, height);
    }
}

}  // namespace

namespace screen {

const Mode& ModeCurrent() {
    return D().mode;
}

const ScreenPlatform& Platform() {
    return *D().platform;
}

const uint8_t* PaletteInUse() {
    const uint8_t* palette = GfxStandardPalette();
    return palette != nullptr ? palette : kBlackPalette;
}

void PaletteHand() {
    Display& d = D();
    if (d.mode.depth != 8) return;
    const uint8_t* palette = PaletteInUse();
    if (d.paletteHanded &&
        std::equal(palette, palette + kImagePaletteSize, d.handedPalette.begin()))
        return;
    std::copy_n(palette, kImagePaletteSize, d.handedPalette.begin());
    d.paletteHanded = true;
    d.platform->palette(std::span<const uint8_t, kImagePaletteSize>(d.handedPalette));
}

const uint8_t* PaletteHanded() {
    return D().handedPalette.data();
}

void DisplayModeReset() {
    D() = Display{};
}

}  // namespace screen

void ScreenPlatformSet(const ScreenPlatform* platform) {
    D().platform = platform != nullptr ? platform : &kPlatformDisplay;
}

bool VideoModeSet(uint16_t width, uint16_t height, uint8_t depth) {
    screen::DrawingInProgress drawing;
    Display& d = D();
    if (width == d.mode.width && height == d.mode.height && depth == d.mode.depth) return true;
    if (PixelTableFor(depth) == nullptr || width == 0 || height == 0) return false;
    if (!d.platform->modeSet(width, height, depth)) return false;
    d.mode = {width, height, depth};
    d.paletteHanded = false;
    screen::UpdateModeChanged();
    screen::PaletteHand();
    DescriptorWrite(width, height, depth);
    MouseClipSet(0, 0, static_cast<int32_t>(width) - 1, static_cast<int32_t>(height) - 1);
    return true;
}

uint32_t ScreenDepth() {
    return D().mode.depth;
}

Image ScreenPicture(Image picture) {
    if (!picture || picture.Depth() != 24 || D().mode.depth != 32) return picture;
    Image wide = ImageCopyRect(picture.View(), 0, 0, picture.Width(), picture.Height(), 32);
    return wide ? std::move(wide) : std::move(picture);
}

uint32_t ScreenWidth() {
    return D().mode.width;
}

uint32_t ScreenHeight() {
    return D().mode.height;
}

}  // namespace dh
