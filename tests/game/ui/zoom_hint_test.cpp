/*
 * Tests the zoom a lifted card grows by, the animation helpers, where a hint is placed and how the
 * hint box is drawn. ZoomGrow is called once a frame with the card's width, its height and a
 * millisecond clock. Between calls the LiftZoom keeps the grown height, a 16.16 fixed-point extra
 * width and the time of its last step, so each test feeds one LiftZoom a sequence of times. The
 * HintFont fixture registers an all-ink font before each test and clears the graphics resources
 * after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

#include "game/ui/table/animation.h"
#include "game/ui/table/hint.h"
#include "game/ui/table/zoom.h"
#include "gfx/resources.h"
#include "tests/game/ui/table_fixture.h"

namespace dh {
namespace {

using test::Pixel24;

TEST(Zoom, FirstStepAtTheLiftThenOneStepPerFourMillisecondsWithoutLosingTime) {
    LiftZoom zoom;
    ZoomGrow(zoom, 90, 132, 1000);
    EXPECT_EQ(ZoomExtraHeight(zoom), 1u);
    // Each step adds width / height in 16.16 fixed point: (90 << 16) / 132 = 5898240 / 132,
    // truncated to 44683.
    EXPECT_EQ(zoom.extraWidth, (90u << 16) / 132);
    EXPECT_EQ(zoom.lastStepMs, 1000u);

    struct Step {
        uint32_t now, height, last;
    };
    // Remainders carry over: 3 ms and then 1 ms more make one step.
    const Step steps[] = {{1000, 1, 1000},  {1003, 1, 1000},  {1004, 2, 1004},
                          {1045, 12, 1044}, {1046, 12, 1044}, {1048, 13, 1048}};
    // At 1045 the 41 ms since 1004 give 10 steps, so the height is 12, and lastStepMs moves by 40
    // to 1044, keeping 1 ms; at 1048 that 1 ms plus 3 more makes the 13th step.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        ZoomGrow(zoom, 90, 132, s.now);
        EXPECT_EQ(ZoomExtraHeight(zoom), s.height);
        EXPECT_EQ(zoom.lastStepMs, s.last);
        // The width is the height times the same truncated per-step amount, not a fresh division
        // on each frame.
        EXPECT_EQ(zoom.extraWidth, s.height * ((90u << 16) / 132));
    }
}

TEST(Zoom, NeverBeyondTwiceTheCardSizeAndAllDueStepsAfterALongPause) {
    struct Case {
        uint32_t width, height;
    };
    for (const Case c : {Case{90, 132}, Case{132, 90}, Case{140, 100}, Case{1, 1000}, Case{71, 96},
                         Case{1000, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        LiftZoom zoom;
        ZoomGrow(zoom, c.width, c.height, 50);
        // Frame by frame, never past the card size.
        for (uint32_t now = 50; now < 50 + 8 * c.height; now += 7) {
            // Frames 7 ms apart over 8 x height ms give about twice the steps needed, so the cap
            // is reached and then pushed against.
            ZoomGrow(zoom, c.width, c.height, now);
            EXPECT_LE(ZoomExtraWidth(zoom), c.width);
            EXPECT_LE(ZoomExtraHeight(zoom), c.height);
        }
        EXPECT_EQ(ZoomExtraHeight(zoom), c.height);
        // A truncated per-step amount times the height can end just short: for 90 x 132, 132 x
        // 44683 = 5898156, below 90 << 16 = 5898240.
        EXPECT_GE(ZoomExtraWidth(zoom), c.width - 1);

        // One frame after a long pause takes every step due at once.
        LiftZoom paused;
        // The first call takes one step; 4 x (height - 1) ms later a single call takes all the
        // remaining height - 1 steps.
        ZoomGrow(paused, c.width, c.height, 0);
        ZoomGrow(paused, c.width, c.height, 4 * (c.height - 1));
        EXPECT_EQ(ZoomExtraHeight(paused), c.height);
        ZoomGrow(paused, c.width, c.height, 4000000000u);
        EXPECT_EQ(ZoomExtraHeight(paused), c.height);
        EXPECT_LE(ZoomExtraWidth(paused), c.width);
        EXPECT_EQ(paused.lastStepMs, 4000000000u);
    }
}

TEST(Zoom, StepsAcrossTheCounterWrap) {
    LiftZoom zoom;
    // Elapsed time comes from unsigned subtraction: from UINT32_MAX - 5 to 10 is 16 ms, which is
    // four steps after the first, so the height is 5.
    ZoomGrow(zoom, 90, 132, UINT32_MAX - 5);
    ZoomGrow(zoom, 90, 132, 10);  // 16 ms later
    EXPECT_EQ(ZoomExtraHeight(zoom), 5u);
    EXPECT_EQ(zoom.lastStepMs, 10u);
}

TEST(Zoom, NothingGrowsForAnEmptyCardSize) {
    LiftZoom zoom;
    ZoomGrow(zoom, 0, 132, 10);
    ZoomGrow(zoom, 90, 0, 10);
    // A zero width or height leaves every field at its default, lastStepMs included, even though a
    // time was given.
    EXPECT_EQ(zoom, LiftZoom{});
}

TEST(Animation, TriangleRisesAndFallsOnceAPeriod) {
    struct Case {
        uint8_t counter, t;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{127, 127}, Case{128, 127}, Case{129, 126},
                         Case{200, 55}, Case{255, 0}}) {
        // The triangle has a period of 256. It is the counter itself up to 127 and 255 - counter
        // after that, so 128 gives 127 and 200 gives 55.
        EXPECT_EQ(AnimationTriangle(c.counter), c.t) << int{c.counter};
    }
}

TEST(Animation, TickHandlerCountsTheByteGivenAsContextAndWraps) {
    std::atomic<uint8_t> counter{254};
    // The handler's context is the counter's address as an integer, and the byte wraps from 255 to
    // 0.
    const auto context = reinterpret_cast<uintptr_t>(&counter);
    AnimationCounterTick(context);
    EXPECT_EQ(counter.load(), 255);
    AnimationCounterTick(context);
    EXPECT_EQ(counter.load(), 0);
    AnimationCounterTick(0);  // no counter: nothing to do, no fault
}

TEST(HintLeft, CentredUnderThePointerAndInsideTheScreen) {
    struct Case {
        int32_t mouseX;
        uint32_t width;
        int32_t left;
    };
    for (const Case c : {Case{500, 100, 450}, Case{10, 100, 0}, Case{-40, 100, 0},
                         Case{1000, 100, 924}, Case{2000, 100, 924}, Case{500, 1100, 0}}) {
        // The left edge is the pointer minus half the width, held between 0 and screen width minus
        // hint width: 1000 - 50 = 950 is pulled back to 1024 - 100 = 924, and a hint wider than
        // the screen goes to 0.
        EXPECT_EQ(HintLeft(c.mouseX, c.width, 1024), c.left) << c.mouseX << " " << c.width;
    }
}

// Font 0 with every glyph a full 8 x 16 block except the blank.
class HintFont : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each glyph takes 16 bytes, one per row of 8 pixels, so 0xFF inks every pixel and zeroing
        // the 16 bytes at ' ' * 16 blanks the space.
        glyphs_.fill(0xFF);
        std::fill_n(glyphs_.begin() + ' ' * 16, 16, uint8_t{0});
        GfxFontSet(0, glyphs_.data());
        font_ = FontCreate(0, 0xFFFF35);
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override { GfxResourcesClear(); }
    std::array<uint8_t, kFontBytes> glyphs_{};
    std::unique_ptr<Font> font_;
};

TEST_F(HintFont, BoxIsABevelledFrameAtHalfStrengthWithTheTextCentred) {
    HintBox box;
    const std::array<uint8_t, 4> text = {'A', ' ', 'B', 'C'};
    ASSERT_TRUE(box.Render(text, font_.get()));
    const ImageView p = box.Picture();
    ASSERT_TRUE(p);
    // The box is 8-pixel text cells plus 8 pixels on each side, and 16 glyph rows plus 4 above and
    // 4 below.
    EXPECT_EQ(p.Width(), 4 * 8 + 16);
    EXPECT_EQ(p.Height(), 24);
    EXPECT_EQ(p.Bits(), 24);
    // The frame's pieces, averaged with the new picture's black.
    EXPECT_EQ(Pixel24(p, 10, 0), 0x606060u);   // light top edge
    EXPECT_EQ(Pixel24(p, 0, 10), 0x606060u);   // light left edge
    EXPECT_EQ(Pixel24(p, 10, 23), 0x202020u);  // dark bottom edge
    EXPECT_EQ(Pixel24(p, 47, 10), 0x202020u);  // dark right edge
    EXPECT_EQ(Pixel24(p, 3, 12), 0x404040u);   // interior beside the text
    EXPECT_EQ(Pixel24(p, 10, 2), 0x404040u);   // interior above the text
    // The text from x = 8, 4 pixels from the top, 16 high; the blank shows the interior.
    EXPECT_EQ(Pixel24(p, 8, 4), 0xFFFF35u);
    EXPECT_EQ(Pixel24(p, 15, 19), 0xFFFF35u);
    EXPECT_EQ(Pixel24(p, 8, 20), 0x404040u);
    // Column 19 lies in the second cell (16 to 23), which is the blank. Column 39 is the last of
    // the fourth cell, so column 40 is back in the interior.
    EXPECT_EQ(Pixel24(p, 19, 10), 0x404040u);
    EXPECT_EQ(Pixel24(p, 39, 10), 0xFFFF35u);
    EXPECT_EQ(Pixel24(p, 40, 10), 0x404040u);

    // Rendering the same text again reports no change and keeps the same picture object; other
    // text renders anew at its own width.
    EXPECT_FALSE(box.Render(text, font_.get()));
    EXPECT_EQ(box.Picture().Object(), p.Object());
    const std::array<uint8_t, 2> other = {'A', 'B'};
    EXPECT_TRUE(box.Render(other, font_.get()));
    EXPECT_EQ(box.Picture().Width(), 2u * 8 + 16);
}

}  // namespace
}  // namespace dh
