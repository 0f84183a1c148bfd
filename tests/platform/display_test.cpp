// The window, display and pointer services over the headless backend.
#include <gtest/gtest.h>

#include <array>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace dh {
namespace {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessDepthsOffer({8, 15, 16, 24, 32});
        PlatformBackendStart(BackendKind::Headless);
        KeyStateReset();
        MouseStateReset();
        ASSERT_TRUE(MainWindowCreate({}));
    }
    void TearDown() override {
        PlatformBackendStop();
        KeyStateReset();
        MouseStateReset();
    }
};

TEST_F(HeadlessTest, PumpTakesOneEventPerCall) {
    HeadlessKeyTap(kScanEscape);
    HeadlessCloseQueue();
    EXPECT_EQ(HeadlessEventCount(), 3u);
    MessagePump();
    EXPECT_EQ(KeyBufferCount(), 1u);
    EXPECT_EQ(HeadlessEventCount(), 2u);
    MessagePump();  // the release
    EXPECT_FALSE(PlatformCloseRequested());
    MessagePump();
    EXPECT_TRUE(PlatformCloseRequested());
    MessagePump();  // nothing left: nothing happens
    EXPECT_EQ(KeyRead(), (KeyPress{kScanEscape, 0}));
}

TEST_F(HeadlessTest, ModesGiveABufferOfTheirDepthAndSetTheClip) {
    struct Case {
        uint32_t depth;
        uint32_t pitch;
    } cases[] = {{24, 3072}, {32, 4096}, {16, 2048}, {15, 2048}, {8, 1024}};
    for (const Case& c : cases) {
        ASSERT_TRUE(DisplayModeSet(1024, 768, c.depth)) << c.depth;
        const auto surface = ScreenLock();
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->pitch, c.pitch);
        surface->pixels[0] = 0x5A;
        surface->pixels[c.pitch * 768 - 1] = 0xA5;
        ScreenUnlock();
        const HeadlessFrame& frame = HeadlessFrameLast();
        EXPECT_EQ(frame.depth, c.depth);
        EXPECT_EQ(frame.pixels.front(), 0x5A);
        EXPECT_EQ(frame.pixels.back(), 0xA5);
    }
    const MouseState& mouse = MouseStateGet();
    EXPECT_EQ(mouse.xmax, 1024);
    EXPECT_EQ(mouse.ymax, 768);
    // The buffer keeps what was drawn from one frame to the next.
    auto surface = ScreenLock();
    EXPECT_EQ(surface->pixels[0], 0x5A);
}

TEST_F(HeadlessTest, DepthsNotOfferedAreRefused) {
    HeadlessDepthsOffer({16});
    EXPECT_FALSE(DisplayModeSet(1024, 768, 24));
    EXPECT_FALSE(ScreenLock());
    EXPECT_FALSE(DisplayModeSet(1024, 768, 12));
    EXPECT_TRUE(DisplayModeSet(1024, 768, 16));
    EXPECT_EQ(DisplayDepth(), 16u);
}

TEST_F(HeadlessTest, PaletteLevelsAreScaledByFour) {
    ASSERT_TRUE(DisplayModeSet(4, 1, 8));
    std::array<uint8_t, 768> levels{};
    levels[3] = 63;
    levels[4] = 32;
    levels[5] = 1;
    ScreenPaletteSet(levels);
    ScreenUnlock();
    const HeadlessFrame& frame = HeadlessFrameLast();
    EXPECT_EQ(frame.palette[0], 0u);
    EXPECT_EQ(frame.palette[1], (252u << 16) | (128u << 8) | 4u);
}

TEST_F(HeadlessTest, PollAddsMotionAndClampsOnlyWhenMoving) {
    MouseClipSet(0, 0, 1024, 768);
    HeadlessPointerSet(20, 30, 0);
    MousePoll();
    MouseState& mouse = MouseStateGet();
    EXPECT_EQ(mouse.x, 20);
    EXPECT_EQ(mouse.y, 30);
    EXPECT_EQ(mouse.flags & kMouseFlagMoved, kMouseFlagMoved);
    // Motion (-50, 0) from x = 20 ends at 0.
    HeadlessPointerSet(-30, 30, 0);
    MousePoll();
    EXPECT_EQ(mouse.x, 0);
    // The device comes back to the edge: the drawn pointer is under it again.
    HeadlessPointerSet(0, 30, 0);
    MousePoll();
    EXPECT_EQ(mouse.x, 0);
    // MouseSet outside the clip is kept by a poll without motion, and the flags are cleared.
    MouseSet(2000, -5);
    MousePoll();
    EXPECT_EQ(mouse.x, 2000);
    EXPECT_EQ(mouse.y, -5);
    EXPECT_EQ(mouse.flags & (kMouseFlagMoved | kMouseFlagButtons), 0);
    EXPECT_EQ(HeadlessLastWarp().count, 1u);
    // The next motion clamps; the right edge is 1024, one beyond the last column.
    HeadlessPointerSet(2001, -5, 0);
    MousePoll();
    EXPECT_EQ(mouse.x, 1024);
    EXPECT_EQ(mouse.y, 0);
}

// A drag that leaves the window (the system holds the pointer for the window, which keeps reporting
// it outside) and is released there: once the system pointer is back inside, the drawn one must be
// exactly under it, wherever it comes back in, while the clamp still held it at the edge outside.
TEST_F(HeadlessTest, PointerBackFromADragOutsideIsUnderTheSystemPointer) {
    MouseClipSet(0, 0, 1024, 768);
    MouseState& mouse = MouseStateGet();
    struct Step {
        int32_t deviceX, deviceY;
        uint16_t buttons;
        int32_t x, y;
    } steps[] = {
        {900, 300, kMouseButtonLeft, 900, 300},
        {1174, 350, kMouseButtonLeft, 1024, 350},  // dragged 150 beyond the right edge
        {1180, -40, 0, 1024, 0},                   // released outside, above and to the right
        {1000, 300, 0, 1000, 300},                 // back inside
        {990, 310, 0, 990, 310},
        {-60, 800, kMouseButtonRight, 0, 768},  // out over the other corner
        {5, 700, 0, 5, 700},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.deviceX << "," << step.deviceY);
        HeadlessPointerSet(step.deviceX, step.deviceY, step.buttons);
        MousePoll();
        EXPECT_EQ(mouse.x, step.x);
        EXPECT_EQ(mouse.y, step.y);
        EXPECT_EQ(mouse.flags & kMouseFlagMoved, kMouseFlagMoved);
    }
}

TEST_F(HeadlessTest, ButtonsAndTheirChangeBit) {
    MouseState& mouse = MouseStateGet();
    HeadlessPointerSet(0, 0, kMouseButtonLeft | 0x04);  // a third button is ignored
    MousePoll();
    EXPECT_EQ(mouse.buttons, kMouseButtonLeft);
    EXPECT_EQ(mouse.flags, kMouseFlagButtons);
    MousePoll();
    EXPECT_EQ(mouse.flags, 0);
    HeadlessPointerSet(0, 0, kMouseButtonRight);
    MousePoll();
    EXPECT_EQ(mouse.buttons, kMouseButtonRight);
    EXPECT_EQ(mouse.flags, kMouseFlagButtons);
}

TEST_F(HeadlessTest, FailedReadLeavesTheStateAlone) {
    MouseState& mouse = MouseStateGet();
    HeadlessPointerSet(10, 10, kMouseButtonLeft);
    MousePoll();
    const uint8_t flags = mouse.flags;
    HeadlessPointerFail(true);
    HeadlessPointerSet(50, 50, 0);
    MousePoll();
    HeadlessPointerFail(false);
    EXPECT_EQ(mouse.x, 10);
    EXPECT_EQ(mouse.buttons, kMouseButtonLeft);
    EXPECT_EQ(mouse.flags, flags);
}

TEST(MouseStateTest, FreshStateHasTheSmallClipAndNoAnchor) {
    MouseStateReset();
    const MouseState& mouse = MouseStateGet();
    EXPECT_EQ(mouse.xmax, 80);
    EXPECT_EQ(mouse.ymax, 24);
    EXPECT_EQ(mouse.anchorX, INT32_MIN);
    EXPECT_EQ(mouse.anchorY, INT32_MIN);
}

}  // namespace
}  // namespace dh
