/*
 * Runs the pause as its own loop of screen updates. The game's clock is held and the open screen
 * reads Pause for the whole call. An hourglass window is appended above the table, and the table
 * window's button events are cleared first. Each pass updates the screen, then checks the close
 * request, the frame observer, a button change and the keyboard, in that order. At the end the
 * hourglass is removed and one more frame is shown before the ending key, if any, is returned.
 */
#include "game/ui/pause_screen.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/time_score.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "platform/display.h"

namespace dh {

namespace {

constexpr KeyPress kSpace{0, ' '};
constexpr KeyPress kEscape{kScanEscape, 0};

// The hourglass in a window of its own above the table, whose list is not rebuilt meanwhile: the
// table stands still under it.
struct Hourglass {
    Image picture;
    std::array<uint8_t, kRecMaxLength> records{};
    std::unique_ptr<WindowObject> window;
};

// On the heap: the window's list points into the records, which must not move.
std::unique_ptr<Hourglass> HourglassShow() {
    auto held = std::make_unique<Hourglass>();
    Hourglass& glass = *held;
    glass.picture = ImageLoad("Sanduhr.bmp", 0);
    // A missing picture or window gives null; PauseShow then runs the same loop with nothing over
    // the table.
    if (!glass.picture) return nullptr;
    const uint32_t w = glass.picture.Width(), h = glass.picture.Height();
    glass.window = WindowCreate(w, h, static_cast<uint8_t>(ScreenDepth()));
    if (!glass.window) return nullptr;
    // The window is centred, with min capping the size so that a picture larger than the screen
    // sits at 0 and not at a negative place. E.g. a picture 64 wide on a screen 640 wide gives x =
    // 288.
    glass.window->x = static_cast<int32_t>((ScreenWidth() - std::min(w, ScreenWidth())) / 2);
    glass.window->y = static_cast<int32_t>((ScreenHeight() - std::min(h, ScreenHeight())) / 2);
    glass.window->contentFlags = kWindowNoBackground;
    glass.window->events = kWindowEventNoInput;
    DrawListWriter list(glass.records);
    list.Image(0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h), glass.picture.Object(),
               kDrawTransparent);
    glass.window->drawList = glass.records;
    if (!ScreenObjectAppend(glass.window.get())) return nullptr;
    return held;
}

}  // namespace

std::optional<KeyPress> PauseShow(GameSession& session) {
    const ClockHold held(session.game);
    const OpenScreenScope open(session.openScreen, OpenScreenKind::Pause);
    const std::unique_ptr<Hourglass> glass = HourglassShow();
    WindowObject& table = *session.window;
    // Drops any press recorded before the pause, so that an earlier click cannot end it at once.
    table.events &= static_cast<uint8_t>(~kWindowEventButtons);
    std::optional<KeyPress> ending;
    for (;;) {
        ScreenUpdate();
        if (PlatformCloseRequested()) {
            session.quit = true;
            break;
        }
        if (session.observer != nullptr && !session.observer->FrameShown(session)) {
            session.quit = true;
            break;
        }
        if ((table.events & kWindowEventButtons) != 0) {
            table.events &= static_cast<uint8_t>(~kWindowEventButtons);
            // Only the left button alone ends the pause; any other button change is cleared and
            // ignored.
            if (table.buttons == 1) break;
        }
        const std::optional<KeyPress> key = KeyRead();
        if (key && (*key == kSpace || *key == kEscape)) {
            ending = key;
            break;
        }
    }
    // When HourglassShow failed, glass is null and there is no window to remove.
    if (glass) ScreenObjectRemove(glass->window.get());
    ScreenUpdate();
    return ending;
}

}  // namespace dh
