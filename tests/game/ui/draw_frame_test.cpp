// DrawFrame on a screen of the tests' own: what it asks of the screen update, and that the screen
// always ends up showing the frame's records.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "game/table_geometry.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/cursor.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/window_object.h"
#include "tests/game/ui/table_fixture.h"
#include "tests/gfx/screen_test_util.h"

namespace dh {
namespace {

class DrawFrameTest : public test::TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        CursorsUnload();
        test::FakeScreenStart(1024, 768, 24);
        window = WindowCreate(1024, 748, 24);
        ASSERT_NE(window, nullptr);
        window->x = 0;
        window->y = 20;
        window->contentFlags = kWindowNoBackground;
        window->drawList = drawing->List();
        ASSERT_TRUE(ScreenObjectAdd(window.get()));
        // A caption font: every glyph a full block.
        glyphs.fill(0xFF);
        GfxFontSet(0, glyphs.data());
        palette.fill(0);
        GfxStandardPaletteSet(palette.data());
    }
    void TearDown() override {
        ScreenReset();
        GfxResourcesClear();
    }

    bool Frame() { return DrawFrame(*drawing, game, game.liftZoom, scene, input); }

    // The screen's client area against a full drawing of the same list.
    void ExpectScreenShowsTheList() {
        const Image full = Render();
        const test::FakeScreen& screen = test::Fake();
        size_t differing = 0, stale = 0;
        for (uint32_t y = 0; y < 748; ++y) {
            const size_t at = static_cast<size_t>(y + 20) * screen.pitch;
            if (std::memcmp(screen.pixels.data() + at, full.View().Row(y), 1024 * 3) != 0)
                ++differing;
            if (std::memcmp(screen.presented.data() + at, full.View().Row(y), 1024 * 3) != 0)
                ++stale;
        }
        EXPECT_EQ(differing, 0u) << "rows differ from a full redraw";
        EXPECT_EQ(stale, 0u) << "rows the display was not given differ from a full redraw";
    }

    // The pixels the last update handed to the display.
    static size_t ShownArea() {
        size_t area = 0;
        for (const ScreenRect& r : test::Fake().shown)
            area += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
        return area;
    }

    std::unique_ptr<WindowObject> window;
    std::array<uint8_t, kFontBytes> glyphs{};
    std::array<uint8_t, 768> palette{};
};

TEST_F(DrawFrameTest, AChangeOfTheFramedPileRedrawsTheWholeScreenOnce) {
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(ScreenLastStats().drewAll);

    const std::array<uint8_t, 1> hand = {12};
    game.table.Lifted().Append(CardCode::FromValue(hand[0], true));
    game.table.liftSource = Position{WorkPile(0), 0};
    Hover(WorkPile(2), WorkLeft(game, 2), kWorkTopY);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(ScreenLastStats().drewAll);
    // Drawn whole, but only the new frame and the lifted card reach the display.
    EXPECT_LT(ShownArea(), 1024u * 768u / 4);
    ExpectScreenShowsTheList();
    input.animationCounter = 77;
    input.mouseX -= 20;
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(ScreenLastStats().drewAll);
    ExpectScreenShowsTheList();

    Hover(WorkPile(3), WorkLeft(game, 3), kWorkTopY);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(ScreenLastStats().drewAll);
    EXPECT_LT(ShownArea(), 1024u * 768u / 4);
    ExpectScreenShowsTheList();
}

TEST_F(DrawFrameTest, ACaptionDrawnIntoAButtonReachesTheScreen) {
    const std::string caption = "(7)";
    EXPECT_TRUE(Frame());
    ExpectScreenShowsTheList();
    ASSERT_TRUE(ButtonCaptionSet(
        buttons, 1, {reinterpret_cast<const uint8_t*>(caption.data()), caption.size()}));
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(ScreenLastStats().drewAll);
    ExpectScreenShowsTheList();
    // The hovered button glows and bobs; the pulse moves on.
    input.hoveredButton = 1;
    for (uint8_t counter = 0; counter < 200; counter += 37) {
        input.animationCounter = counter;
        EXPECT_TRUE(Frame());
    }
    ExpectScreenShowsTheList();
}

TEST_F(DrawFrameTest, FillColoursArePackedForTheScreensDepth) {
    test::FakeScreenStart(1024, 768, 16);
    ASSERT_TRUE(ScreenObjectAdd(window.get()));
    game.table.Clear();
    game.table.Lifted().Append(CardCode::FromValue(1, true));
    game.table.liftSource = Position{WorkPile(0), 0};
    Hover(TargetPile(0), TargetLeft(game, 0), kTopRowY);  // an ace may go there: blue
    input.animationCounter = 100;
    input.depth = 24;  // DrawFrame takes the screen's own
    EXPECT_TRUE(Frame());
    const std::vector<test::Record> records = test::RecordsOf(drawing->List());
    for (const test::Record& r : records) {
        if (r.code == kDrawFillAverage && r.x == TargetLeft(game, 0) - 2) {
            EXPECT_EQ(r.colour, 228u >> 3);
        }
    }
    // On the screen: the rim beside the placeholder is the table averaged with blue 228.
    const test::FakeScreen& screen = test::Fake();
    const uint8_t* p = screen.pixels.data() + static_cast<size_t>(20 + 70) * screen.pitch +
                       2 * (TargetLeft(game, 0) - 1);
    const uint32_t pixel = static_cast<uint32_t>(p[0] | p[1] << 8);
    const uint32_t blue = (pixel & 31) << 3;
    EXPECT_EQ(blue, (((test::kBackgroundColour & 0xFF) >> 3 << 3) + (228 >> 3 << 3)) / 2 >> 3 << 3);
}

}  // namespace
}  // namespace dh
