// The game's main routine.
//
// For now it brings up the display and shows the Klondike table: the background picture in the
// table window, whose title bar carries the status line of a freshly dealt game, and it ends on
// Escape or when the window manager asks the program to close. This is where the game's main
// loop grows: dealing and drawing the cards, the buttons, the pointer and the menus join the same
// loop, which stays paced by the screen update (each present waits for the display's next frame),
// so the loop never needs a sleep of its own.
#include "game/main_loop.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/game.h"
#include "game/presentation.h"
#include "game/status_line.h"
#include "game/variation.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "gfx/window_object.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace dh {

namespace {

inline constexpr uint16_t kScreenWidth = 1024;
inline constexpr uint16_t kScreenHeight = 768;
// The deepest mode first; the shallower ones keep the game running on displays that lack it.
inline constexpr std::array<uint8_t, 4> kDepthOrder = {24, 32, 16, 15};

bool DisplayModeChoose() {
    return std::any_of(kDepthOrder.begin(), kDepthOrder.end(), [](uint8_t depth) {
        return VideoModeSet(kScreenWidth, kScreenHeight, depth);
    });
}

// The table window and everything its fields point at, kept together so that the window never
// outlives the picture, the title or the records it shows.
struct TableScreen {
    NullPresentation presentation;
    Game game{presentation};
    Image background;
    std::array<uint8_t, 4 + kStatusLineCapacity> title{};  // u32 character count, characters
    std::array<uint8_t, kRecMaxLength> records{};          // one image record and the end mark
    std::unique_ptr<WindowObject> window;
};

// Deals a game for its status line, loads the variation's background and builds the window; null
// when the picture cannot be loaded or memory runs out.
std::unique_ptr<TableScreen> TableScreenMake() {
    auto table = std::make_unique<TableScreen>();
    NewGame(table->game);
    table->background = ImageLoad(LookOf(table->game.variation).background, 0);
    if (!table->background) return nullptr;

    // The status line is code page 437 already, as the title bar's font reads it. The language
    // setting does not exist yet; German is the program's first language.
    const StatusText status = table->game.statusLine.Text(Language::German);
    const uint32_t length = std::min<uint32_t>(status.length, kStatusLineCapacity);
    RecSet32(table->title.data(), 0, length);
    std::copy_n(status.chars.begin(), length, table->title.begin() + 4);

    // The client area is the screen below the title bar.
    table->window = WindowCreate(kScreenWidth, kScreenHeight - kWindowTitleHeight,
                                 static_cast<uint8_t>(ScreenDepth()));
    if (!table->window) return nullptr;
    WindowObject& w = *table->window;
    w.x = 0;
    w.y = kWindowTitleHeight;
    w.windowFlags = kWindowTitleBar;
    w.contentFlags = kWindowNoBackground;  // the picture covers the client area
    w.title = table->title.data();

    DrawListWriter list(table->records);
    const auto width =
        static_cast<uint16_t>(std::min<uint32_t>(table->background.Width(), w.width));
    const auto height =
        static_cast<uint16_t>(std::min<uint32_t>(table->background.Height(), w.height));
    list.Image(0, 0, width, height, table->background.Object());
    if (!list.Ok()) return nullptr;
    w.drawList = table->records;
    return table;
}

bool IsEscape(const std::optional<KeyPress>& key) {
    return key && *key == KeyPress{kScanEscape, 0};
}

}  // namespace

bool GameMainLoop(const MainLoopOptions& options) {
    if (!DisplayModeChoose()) return false;
    const std::unique_ptr<TableScreen> table = TableScreenMake();
    if (!table) return false;

    ScreenMainWindowSet(table->window.get());
    for (uint32_t frames = 1;; ++frames) {
        ScreenUpdate();  // draws what changed, presents paced to the display, pumps one message
        if (options.frameLimit && frames >= *options.frameLimit) break;
        if (PlatformCloseRequested() || IsEscape(KeyRead())) break;
    }
    // The screen must not keep pointing at a window that is about to go.
    ScreenMainWindowSet(nullptr);
    ScreenObjectRemove(table->window.get());
    return true;
}

}  // namespace dh
