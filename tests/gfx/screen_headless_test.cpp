// The screen update over the platform's own display (headless backend): the pointer read through
// the mouse poll, the window's input fields, and a screenshot of a test frame.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/cursor.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"
#include "gfx_test_util.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/mouse.h"

namespace dh {
namespace {

std::vector<WindowObject*> g_calls;
std::vector<uint32_t> g_events;
void Record(WindowObject& w, uint32_t event) {
    g_calls.push_back(&w);
    g_events.push_back(event);
}

class HeadlessScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformBackendStart(BackendKind::Headless);
        MouseStateReset();
        CursorsUnload();
        ScreenReset();
        ASSERT_TRUE(MainWindowCreate({}));
        g_calls.clear();
        g_events.clear();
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
    w.callback = Record;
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
    EXPECT_EQ(g_events, (std::vector<uint32_t>{kWindowEventZoneHover}));

    HeadlessPointerSet(120, 65, kMouseButtonLeft);
    ScreenUpdate();
    EXPECT_EQ(w.buttons, kMouseButtonLeft);
    EXPECT_NE(w.events & kWindowEventButtons, 0);
    EXPECT_EQ(g_events, (std::vector<uint32_t>{kWindowEventZoneHover, kWindowEventZoneClick}));

    HeadlessPointerSet(10, 10, 0);
    ScreenUpdate();
    EXPECT_EQ(w.events & kWindowEventInside, 0);
    EXPECT_EQ(w.pointerX, 20);  // left as it was outside the client area
    EXPECT_NE(m.flags & kMouseFlagOwned, 0);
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
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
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
        {16, {0x1F, 0xF8}, 0xF8, 0x00, 0xF8},  // red 31, green 0, blue 31
        {15, {0xE0, 0x03}, 0x00, 0xF8, 0x00},  // green 31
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
