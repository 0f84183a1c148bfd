// The cursor table, selection, loading, animation on the manual clock and the overlay on screen.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "gfx/cursor.h"
#include "gfx/draw_record.h"
#include "gfx/image_animation.h"
#include "gfx/screen.h"
#include "gfx_test_util.h"
#include "platform/mouse.h"
#include "platform/ticks.h"
#include "screen_test_util.h"

namespace dh {
namespace {

Image Solid(uint16_t w, uint16_t h, uint32_t colour, uint16_t hotX = 0, uint16_t hotY = 0) {
    Image image = test::ImageMake(w, h, 32, false);
    for (uint32_t i = 0; i < static_cast<uint32_t>(w) * h; ++i) {
        RecSet32(image.Pixels(), i * 4, colour);
    }
    image.View().SetHotSpot(hotX, hotY);
    return image;
}

// Frames of one colour each: frame i is filled with colour 0x10 * (i + 1).
Image Animation(uint32_t frames, uint32_t duration) {
    return test::AnimationMake(4, 4, frames, duration, [](uint32_t i, std::span<uint8_t> frame) {
        for (uint32_t p = 0; p + 4 <= frame.size(); p += 4)
            RecSet32(frame.data(), p, 0x10 * (i + 1));
    });
}

class CursorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CursorsUnload();
        MouseStateReset();
    }
    void TearDown() override {
        ScreenReset();
        CursorsUnload();
        MouseStateReset();
    }
};

TEST_F(CursorTest, HotSpotRulesGiveTheOffsets) {
    struct Case {
        uint32_t shape;
        uint16_t w, h, hotX, hotY;
        int32_t x, y;
    } cases[] = {
        {0, 16, 24, 0, 0, 0, 0},    {0, 16, 24, 3, 4, -3, -4}, {1, 32, 32, 0, 0, -16, 0},
        {1, 31, 32, 0, 5, -15, -5}, {2, 32, 17, 0, 0, 0, -8},  {2, 32, 17, 7, 2, -7, -2},
        {7, 32, 32, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CursorShapeInstall(c.shape, Solid(c.w, c.h, 1, c.hotX, c.hotY)));
        ASSERT_TRUE(CursorShapeSelect(c.shape));
        EXPECT_EQ(CursorSelected().offsetX, c.x) << c.shape << " " << c.w;
        EXPECT_EQ(CursorSelected().offsetY, c.y) << c.shape << " " << c.h;
    }
    EXPECT_EQ(CursorTable()[1].x, kCursorCentred);
    EXPECT_EQ(std::strcmp(CursorTable()[13].file, "System\\Mouse7.TGA"), 0);
}

TEST_F(CursorTest, SelectionFailsForEmptyShapesAndNumbersPastTheTable) {
    ASSERT_TRUE(CursorShapeInstall(3, Solid(2, 2, 1)));
    ASSERT_TRUE(CursorShapeSelect(3));
    const uint8_t* chosen = CursorSelected().picture.Object();
    for (uint32_t n : {4u, 13u, 14u, 255u}) {
        EXPECT_FALSE(CursorShapeSelect(n)) << n;
        EXPECT_FALSE(CursorPictureSelect(n)) << n;
        EXPECT_EQ(CursorSelected().picture.Object(), chosen);
    }
    EXPECT_FALSE(CursorShapeInstall(14, Solid(2, 2, 1)));
    // A picture of its own: the hot spot fields are the offset as they stand.
    Image own = Solid(5, 5, 2, 3, 1);
    ASSERT_TRUE(CursorPictureSelect(reinterpret_cast<uintptr_t>(own.Object())));
    EXPECT_EQ(CursorSelected().picture.Object(), own.Object());
    EXPECT_EQ(CursorSelected().offsetX, 3);
    EXPECT_EQ(CursorSelected().offsetY, 1);
    CursorsUnload();
}

TEST_F(CursorTest, LoadsWhatExistsAndSelectsTheArrow) {
    const auto old = std::filesystem::current_path();
    const auto dir =
        std::filesystem::temp_directory_path() / ("dh_cursor_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "System");
    // A 2 x 3 true-colour TGA, top-down, origin (1, 2) as the hot spot.
    std::array<uint8_t, 18 + 2 * 3 * 3> tga{};
    tga[2] = 2;
    tga[8] = 1;
    tga[10] = 2;
    tga[12] = 2;
    tga[14] = 3;
    tga[16] = 24;
    tga[17] = 0x20;
    for (size_t i = 18; i < tga.size(); ++i)
        tga[i] = 0x77;
    std::ofstream(dir / "System" / "Mouse.TGA", std::ios::binary)
        .write(reinterpret_cast<const char*>(tga.data()), tga.size());
    std::filesystem::current_path(dir);
    CursorsLoad();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(CursorSelected().picture);
    EXPECT_EQ(CursorSelected().picture.Width(), 2);
    EXPECT_EQ(CursorSelected().offsetX, -1);
    EXPECT_EQ(CursorSelected().offsetY, -2);
    EXPECT_FALSE(CursorShapeSelect(1));  // no file: the shape stays empty
}

// On the fake screen: the cursor at the pointer, clipped, repainted, animated by the clock.
class CursorScreen : public CursorTest {
  protected:
    void SetUp() override {
        CursorTest::SetUp();
        test::FakeScreenStart(64, 48, 32);
        DrawListWriter out(list_);
        out.Fill(0, 0, 64, 48, 0x000040);
        window_.width = 64;
        window_.height = 48;
        window_.contentFlags = kWindowNoBackground;
        window_.drawList = list_;
        ASSERT_TRUE(ScreenObjectAdd(&window_));
    }
    uint32_t At(int x, int y) {
        return RecGet32(test::Fake().pixels.data(), y * test::Fake().pitch + x * 4) & 0xFFFFFF;
    }
    std::array<uint8_t, 128> list_{};
    WindowObject window_;
};

TEST_F(CursorScreen, DrawnAtThePointerClippedAndRepaintedWhenItLeaves) {
    ASSERT_TRUE(CursorShapeInstall(0, Solid(8, 8, 0xFFFFFF)));
    MouseState& m = MouseStateGet();
    m.x = 10;
    m.y = 12;
    ScreenUpdate();
    EXPECT_EQ(At(10, 12), 0xFFFFFFu);
    EXPECT_EQ(At(17, 19), 0xFFFFFFu);
    EXPECT_EQ(At(9, 12), 0x40u);
    EXPECT_EQ(At(18, 12), 0x40u);

    m.x = 60;  // half outside the right edge
    ScreenUpdate();
    EXPECT_TRUE(ScreenLastStats().cursorRepainted);
    EXPECT_EQ(At(10, 12), 0x40u);
    EXPECT_EQ(At(63, 12), 0xFFFFFFu);
    EXPECT_EQ(At(59, 12), 0x40u);

    m.x = 20;  // back: the strip it covered at the edge is repainted
    ScreenUpdate();
    EXPECT_EQ(At(63, 12), 0x40u);
    EXPECT_EQ(At(60, 12), 0x40u);
    EXPECT_EQ(At(20, 12), 0xFFFFFFu);

    ScreenUpdate();  // still: nothing under it redrawn, so nothing drawn or shown again
    EXPECT_FALSE(ScreenLastStats().cursorRepainted);
    EXPECT_FALSE(ScreenLastStats().cursorDrawn);
    EXPECT_EQ(ScreenLastStats().rectsShown, 0u);
    EXPECT_EQ(At(20, 12), 0xFFFFFFu);
}

TEST_F(CursorScreen, AnimationStepsAndWrapsOnTheManualClock) {
    ASSERT_TRUE(TickInit(TickSourceKind::Manual));
    ASSERT_TRUE(TickHandlerAdd(ScreenFrameTick, kTickOwnerProgram, 3, 0));
    ASSERT_TRUE(CursorShapeInstall(0, Animation(3, 9)));
    MouseStateGet().x = 5;
    MouseStateGet().y = 5;
    ScreenUpdate();
    EXPECT_EQ(At(5, 5), 0x10u);
    struct Step {
        uint32_t ticks;
        uint32_t colour;
        bool repaint;
    } steps[] = {
        {6, 0x10, false},   // 6 units of 9: still the first frame
        {3, 0x20, true},    // 9: the second
        {9, 0x30, true},    // 18: the third
        {6, 0x30, false},   // 6 left over
        {3, 0x10, true},    // past the last frame: back to the first
        {27, 0x10, false},  // three durations: round to the same frame, nothing to repaint
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(TickManualAdvance(s.ticks));
        ScreenUpdate();
        EXPECT_EQ(At(5, 5), s.colour) << s.ticks;
        EXPECT_EQ(ScreenLastStats().cursorRepainted, s.repaint) << s.ticks;
    }
    TickShutdown();
}

}  // namespace
}  // namespace dh
