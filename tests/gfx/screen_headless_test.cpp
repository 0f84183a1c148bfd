// The screen update over the platform's own display (headless backend): the pointer read through
// the mouse poll, the window's input fields, and a screenshot of a test frame.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "gfx/cursor.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"
#include "gfx_test_util.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/mouse.h"
#include "tests/file_bytes.h"

namespace dh {
namespace {

// What the callbacks hear, reached through the context stored beside each callback.
struct Heard {
    std::vector<WindowObject*> calls;
    std::vector<uint32_t> events;
};
void Record(WindowObject& w, uint32_t event, uintptr_t context) {
    Heard& heard = *reinterpret_cast<Heard*>(context);
    heard.calls.push_back(&w);
    heard.events.push_back(event);
}

class HeadlessScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformBackendStart(BackendKind::Headless);
        MouseStateReset();
        CursorsUnload();
        ScreenReset();
        ASSERT_TRUE(MainWindowCreate({}));
    }
    void TearDown() override {
        ScreenReset();
        CursorsUnload();
        PlatformBackendStop();
        MouseStateReset();
    }
};

TEST_F(HeadlessScreen, PointerEventsAndHotZones) {
    ASSERT_TRUE(VideoModeSet(320, 200, 16));
    EXPECT_EQ(DisplayDepth(), 16u);
    WindowObject w;
    w.x = 100;
    w.y = 50;
    w.width = 100;
    w.height = 60;
    Heard heard;
    w.callback = Record;
    w.callbackContext = reinterpret_cast<uintptr_t>(&heard);
    std::vector<uint8_t> zones(4 + kHotZoneEntryLength);
    RecSet32(zones.data(), 0, 1);
    RecSet32(zones.data(), 4, kHotZoneEntryLength);
    RecSet16(zones.data(), 8, 10);
    RecSet16(zones.data(), 10, 10);
    RecSet16(zones.data(), 12, 20);
    RecSet16(zones.data(), 14, 10);
    w.hotZones = zones.data();
    ScreenMainWindowSet(&w);

    HeadlessPointerSet(5, 5, 0);
    ScreenUpdate();
    ASSERT_EQ(ScreenObjects().size(), 1u);  // the main window registers itself
    HeadlessPointerSet(120, 65, 0);
    ScreenUpdate();
    const MouseState& m = MouseStateGet();
    ASSERT_EQ(m.x, 120);
    EXPECT_EQ(w.pointerX, 20);
    EXPECT_EQ(w.pointerY, 15);
    EXPECT_EQ(w.events & (kWindowEventMoved | kWindowEventInside),
              kWindowEventMoved | kWindowEventInside);
    EXPECT_EQ(w.hoveredZone, 1u);
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{kWindowEventZoneHover}));

    // A frame that holds the callbacks sees the click but tells nobody; the next update does.
    HeadlessPointerSet(120, 65, kMouseButtonLeft);
    ScreenUpdate(WindowCallbacks::Held);
    EXPECT_EQ(w.buttons, kMouseButtonLeft);
    EXPECT_NE(w.events & kWindowEventButtons, 0);
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{kWindowEventZoneHover}));
    ScreenUpdate();
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{kWindowEventZoneHover, kWindowEventZoneClick}));

    HeadlessPointerSet(10, 10, 0);
    ScreenUpdate();
    EXPECT_EQ(w.events & kWindowEventInside, 0);
    EXPECT_EQ(w.pointerX, 20);  // left as it was outside the client area
    EXPECT_NE(m.flags & kMouseFlagOwned, 0);
}

// The owner of both windows of the hot-zone test below: what its callbacks see and do, bound as
// a member function, as the game binds its own.
struct Script {
    Heard heard;
    std::vector<uint32_t> presentsSeen;
    WindowObject* removeOnCall = nullptr;
    bool updateOnCall = false;
    void Event(WindowObject& w, uint32_t event) {
        Record(w, event, reinterpret_cast<uintptr_t>(&heard));
        presentsSeen.push_back(HeadlessFrameLast().presents);
        if (removeOnCall != nullptr) ScreenObjectRemove(std::exchange(removeOnCall, nullptr));
        if (std::exchange(updateOnCall, false)) ScreenUpdate();
    }
};

std::vector<uint8_t> OneZone(uint16_t w, uint16_t h) {
    std::vector<uint8_t> zones(4 + kHotZoneEntryLength);
    RecSet32(zones.data(), 0, 1);
    RecSet32(zones.data(), 4, kHotZoneEntryLength);
    RecSet16(zones.data(), 12, w);
    RecSet16(zones.data(), 14, h);
    return zones;
}

// Callbacks come once the frame is shown, so they may update the screen themselves; a window
// removed by an earlier callback of the same frame hears nothing more.
TEST_F(HeadlessScreen, CallbacksComeAfterTheFrameAndTheClickActivates) {
    ASSERT_TRUE(VideoModeSet(320, 200, 32));
    Script script;
    const std::vector<uint8_t> backZones = OneZone(320, 200), frontZones = OneZone(100, 60);
    WindowObject back, front;
    back.width = 320;
    back.height = 200;
    back.hotZones = backZones.data();
    WindowCallbackBind<&Script::Event>(back, script);
    front.x = 100;
    front.y = 50;
    front.width = 100;
    front.height = 60;
    front.hotZones = frontZones.data();
    WindowCallbackBind<&Script::Event>(front, script);
    ASSERT_TRUE(ScreenObjectAdd(&back));
    ASSERT_TRUE(ScreenObjectAdd(&front));

    // Both zones become hovered in one frame; the back window's callback removes the front one.
    script.removeOnCall = &front;
    HeadlessPointerSet(120, 65, 0);
    ScreenUpdate();
    EXPECT_EQ(script.heard.calls, (std::vector<WindowObject*>{&back}));
    EXPECT_EQ(script.presentsSeen, (std::vector<uint32_t>{1}));  // after the frame was shown
    EXPECT_EQ(front.hoveredZone, 1u);
    EXPECT_EQ(ScreenObjects(), (std::vector<WindowObject*>{&back}));

    // A click on both: the topmost window becomes the active one, and a callback that updates
    // the screen shows one more frame.
    ASSERT_TRUE(ScreenObjectAdd(&front));
    script.heard = {};
    script.updateOnCall = true;
    HeadlessPointerSet(120, 65, kMouseButtonLeft);
    ScreenUpdate();
    EXPECT_EQ(script.heard.calls, (std::vector<WindowObject*>{&back, &front}));
    EXPECT_EQ(script.heard.events,
              (std::vector<uint32_t>{kWindowEventZoneClick, kWindowEventZoneClick}));
    EXPECT_EQ(HeadlessFrameLast().presents, 3u);
    EXPECT_EQ(ScreenActiveWindow(), &front);
    ASSERT_TRUE(ScreenObjectRemove(&front));
    EXPECT_EQ(ScreenActiveWindow(), nullptr);
}

// A pointer tracker (the menus) gets the pointer before the windows; while it takes it, the
// windows hear nothing, and once it lets go they see the pointer again.
TEST_F(HeadlessScreen, ATrackerThatTakesThePointerKeepsItFromTheWindows) {
    ASSERT_TRUE(VideoModeSet(320, 200, 32));
    struct Tracker : PointerTracker {
        bool taking = true;
        std::vector<int32_t> seenX;
        bool PointerTrack(const MouseState& mouse) override {
            seenX.push_back(mouse.x);
            return taking;
        }
    } tracker;
    Heard heard;
    const std::vector<uint8_t> zones = OneZone(100, 60);
    WindowObject w;
    w.width = 320;
    w.height = 200;
    w.hotZones = zones.data();
    w.callback = Record;
    w.callbackContext = reinterpret_cast<uintptr_t>(&heard);
    ASSERT_TRUE(ScreenObjectAdd(&w));
    ScreenPointerTrackerSet(&tracker);

    HeadlessPointerSet(20, 30, kMouseButtonLeft);
    ScreenUpdate();
    EXPECT_EQ(tracker.seenX, (std::vector<int32_t>{20}));
    EXPECT_EQ(w.hoveredZone, 0u);
    EXPECT_EQ(w.buttons, 0);
    EXPECT_EQ(w.events, 0);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(ScreenActiveWindow(), nullptr);

    tracker.taking = false;
    HeadlessPointerSet(21, 30, 0);
    ScreenUpdate();
    EXPECT_EQ(tracker.seenX, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(w.hoveredZone, 1u);
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{kWindowEventZoneHover}));

    ScreenPointerTrackerSet(nullptr);
    HeadlessPointerSet(200, 150, 0);
    ScreenUpdate();
    EXPECT_EQ(tracker.seenX.size(), 2u);
    EXPECT_EQ(w.hoveredZone, 0u);
}

TEST_F(HeadlessScreen, ScreenshotOfATestFrame) {
    ASSERT_TRUE(VideoModeSet(96, 64, 32));
    std::vector<uint8_t> list(512);
    DrawListWriter out(list);
    out.Gradient(0, 0, 96, 64, 0x0000FF, 0xFF0000);
    out.Frame(kDrawFrame, 10, 10, 40, 30, 0xFFFFFF, 0x404040, 0x20A020);
    out.Fill(60, 20, 20, 20, 0xFFFF00);
    WindowObject w;
    w.width = 96;
    w.height = 64;
    w.contentFlags = kWindowNoBackground;
    w.drawList = list;
    ASSERT_TRUE(ScreenObjectAdd(&w));
    ScreenUpdate();
    EXPECT_EQ(HeadlessFrameLast().presents, 1u);

    const char* dirEnv = std::getenv("DECKHAVEN_SCREENSHOT_DIR");
    const std::filesystem::path dir =
        dirEnv != nullptr ? std::filesystem::path(dirEnv) : std::filesystem::temp_directory_path();
    const std::filesystem::path file = dir / ("screen_test_" + std::to_string(::getpid()) + ".bmp");
    ASSERT_TRUE(ScreenShotWrite(file.c_str()));
    EXPECT_EQ(HeadlessFrameLast().presents, 1u);  // reading the screen shows nothing again
    const std::vector<uint8_t> bmp = test::FileBytes(file);
    if (dirEnv == nullptr) std::filesystem::remove(file);
    ASSERT_EQ(bmp.size(), 54u + 96 * 3 * 64);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(RecGet32(bmp.data(), 18), 96u);
    EXPECT_EQ(RecGet32(bmp.data(), 22), 64u);
    EXPECT_EQ(RecGet16(bmp.data(), 28), 24u);
    // Row 25 from the top is row 64 - 1 - 25 from the bottom; (65, 25) is yellow, (30, 25) green.
    const uint8_t* row = bmp.data() + 54 + (64 - 1 - 25) * 96 * 3;
    EXPECT_EQ(row[65 * 3 + 0], 0x00);
    EXPECT_EQ(row[65 * 3 + 1], 0xFF);
    EXPECT_EQ(row[65 * 3 + 2], 0xFF);
    EXPECT_EQ(row[30 * 3 + 1], 0xA0);
}

TEST(BmpFromPixels, WidensEveryDepthAndPadsRows) {
    struct Case {
        uint32_t depth;
        std::vector<uint8_t> pixel;
        uint8_t b, g, r;
    } cases[] = {
        {32, {0x11, 0x22, 0x33, 0x00}, 0x11, 0x22, 0x33},
        {24, {0x11, 0x22, 0x33}, 0x11, 0x22, 0x33},
        {16, {0x1F, 0xF8}, 0xFF, 0x00, 0xFF},  // red 31, green 0, blue 31: full levels
        {15, {0xE0, 0x03}, 0x00, 0xFF, 0x00},  // green 31
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bmp = BmpFromPixels(c.pixel.data(), 8, 1, 1, c.depth);
        ASSERT_EQ(bmp.size(), 58u) << c.depth;  // one pixel of 3 bytes padded to 4
        EXPECT_EQ(bmp[54], c.b) << c.depth;
        EXPECT_EQ(bmp[55], c.g) << c.depth;
        EXPECT_EQ(bmp[56], c.r) << c.depth;
    }
    const uint8_t index = 0;
    EXPECT_TRUE(BmpFromPixels(&index, 1, 1, 1, 8).empty());
}

}  // namespace
}  // namespace dh
