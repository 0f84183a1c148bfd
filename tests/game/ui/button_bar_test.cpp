/*
 * Tests three things for the button bar: captions drawn onto button pictures, where the button
 * zones sit for each variation's layout, and the hint texts in both languages. Captions are
 * checked by scanning pixel rows for black runs, which only caption cells can produce, because the
 * glyphs are full blocks and the pictures are solid colours. Button numbers passed to the caption
 * and hint calls start at 1, while the picture and revision arrays start at 0.
 */
#include "game/ui/buttons/button_bar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/ui/buttons/button_hints.h"
#include "game/ui/buttons/button_zones.h"
#include "gfx/resources.h"
#include "gfx/window_object.h"
#include "tests/game/ui/table_fixture.h"
#include "tests/game/ui/text_bytes.h"

namespace dh {
namespace {

using test::Pixel24;
using test::Solid;

using test::TextSpan;

// Font 0 with every glyph a full block except the blank, and a standard palette whose index 0 is
// black and the rest grey: a caption is then a black bar one cell per character.
class Captions : public ::testing::Test {
  protected:
    void SetUp() override {
        glyphs_.fill(0xFF);
        // Each glyph takes 16 bytes, one per row. The blank is cleared so it draws nothing and the
        // picture shows through.
        std::fill_n(glyphs_.begin() + ' ' * 16, 16, uint8_t{0});
        GfxFontSet(0, glyphs_.data());
        palette_.fill(32);
        // The first three bytes are colour 0's red, green and blue, which makes it black. Every
        // other entry is grey.
        palette_[0] = palette_[1] = palette_[2] = 0;
        GfxStandardPaletteSet(palette_.data());
        ButtonPictures pictures;
        // Both pictures of every button are plain solid colours, so any black pixel found later
        // must belong to a caption.
        for (uint32_t b = 0; b < kButtonCount; ++b) {
            pictures[b][kButtonNormal] = Solid(69, 63, kNormal);
            pictures[b][kButtonHighlight] = Solid(69, 63, kGlow);
        }
        bar = ButtonBarMake(std::move(pictures));
    }
    void TearDown() override { GfxResourcesClear(); }

    // The columns of row y that are black, as [first, last] runs.
    static std::vector<std::pair<int, int>> BlackRuns(const Image& picture, uint32_t y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < picture.Width(); ++x) {
            if (Pixel24(picture.View(), x, y) != 0) continue;
            // A black column right after the current run's last column extends that run. Otherwise
            // it starts a new run.
            if (!runs.empty() && runs.back().second == x - 1) {
                runs.back().second = x;
            } else {
                runs.emplace_back(x, x);
            }
        }
        return runs;
    }

    static constexpr uint32_t kNormal = 0x335577, kGlow = 0xDDCC22;
    std::array<uint8_t, kFontBytes> glyphs_{};
    std::array<uint8_t, 768> palette_{};
    ButtonBar bar;
};

// Caption "(12)" is four 8-pixel cells, 32 pixels wide: x = (69 − 32) / 2 = 18, so the run covers
// 18..49. Its 16 rows are 45..60.
TEST_F(Captions, CaptionIsCentredEighteenPixelsAboveTheBottomOnBothPictures) {
    ASSERT_TRUE(ButtonCaptionSet(bar, 1, TextSpan("(12)")));
    for (uint32_t kind : {kButtonNormal, kButtonHighlight}) {
        const Image& p = bar.pictures[0][kind];
        // 4 cells of 8: x = (69 - 32) / 2 = 18, rows 45..60.
        EXPECT_EQ(BlackRuns(p, 45), (std::vector<std::pair<int, int>>{{18, 49}}));
        EXPECT_EQ(BlackRuns(p, 60), (std::vector<std::pair<int, int>>{{18, 49}}));
        EXPECT_TRUE(BlackRuns(p, 44).empty());
        EXPECT_TRUE(BlackRuns(p, 61).empty());
        // The column just left of the caption keeps its picture's own colour, normal or glow.
        EXPECT_EQ(Pixel24(p.View(), 17, 50), kind == kButtonNormal ? kNormal : kGlow);
    }
    // The clean copies keep the plain pictures.
    EXPECT_TRUE(BlackRuns(bar.clean[0][kButtonNormal], 50).empty());
    // Only button 1, stored at index 0, had its caption changed, so only its revision counter went
    // up.
    EXPECT_EQ(bar.revisions[0], 1u);
    EXPECT_EQ(bar.revisions[1], 0u);
}

TEST_F(Captions, ANewCaptionReplacesTheOldOneInsteadOfDrawingOverIt) {
    // "( )" is 24 pixels wide: x = (69 − 24) / 2 = 22. That gives cells 22..29 and 38..45, with
    // the blank cell 30..37 left clear.
    ASSERT_TRUE(ButtonCaptionSet(bar, 2, TextSpan("(1234)")));
    ASSERT_TRUE(ButtonCaptionSet(bar, 2, TextSpan("( )")));
    // "( )": cells at 22..29 and 38..45, the blank between shows the picture again.
    EXPECT_EQ(BlackRuns(bar.pictures[1][kButtonNormal], 50),
              (std::vector<std::pair<int, int>>{{22, 29}, {38, 45}}));
    // An empty caption restores the plain picture. Three sets give revision 3.
    ASSERT_TRUE(ButtonCaptionSet(bar, 2, {}));
    EXPECT_TRUE(BlackRuns(bar.pictures[1][kButtonHighlight], 50).empty());
    EXPECT_EQ(bar.revisions[1], 3u);
}

TEST_F(Captions, SetLabelGoesOnBothCardSetButtons) {
    // "(3-12)" is 48 pixels wide: (69 − 48) / 2 = 10, so the run is 10..57. The set buttons are 7
    // and 8, stored at indices 6 and 7.
    ASSERT_TRUE(CardSetButtonsCaptionSet(bar, TextSpan("(3-12)")));  // 6 cells from x = 10
    for (uint32_t b : {6u, 7u}) {
        for (uint32_t kind : {kButtonNormal, kButtonHighlight}) {
            EXPECT_EQ(BlackRuns(bar.pictures[b][kind], 50),
                      (std::vector<std::pair<int, int>>{{10, 57}}));
        }
        EXPECT_EQ(bar.revisions[b], 1u);
    }
    EXPECT_TRUE(BlackRuns(bar.pictures[0][kButtonNormal], 50).empty());
    // The largest numbers still fit the caption (and are cut at the picture's edges).
    EXPECT_TRUE(CardSetButtonsCaptionSet(bar, TextSpan("(4294967296-4294967295)")));
}

TEST_F(Captions, RefusedWithoutCleanCopiesForOtherButtonsOrTooLongCaptions) {
    // Buttons 0 and 9 lie outside 1..8, and a caption one longer than the capacity is refused.
    EXPECT_FALSE(ButtonCaptionSet(bar, 0, TextSpan("(1)")));
    EXPECT_FALSE(ButtonCaptionSet(bar, 9, TextSpan("(1)")));
    EXPECT_FALSE(ButtonCaptionSet(bar, 1, TextSpan(std::string(kButtonCaptionCapacity + 1, '1'))));
    // This bar has only one picture, button 1's normal picture. Button 2 has none to draw on, so
    // its caption is refused and its revision stays 0. The bar's size still comes from the picture
    // it does have.
    ButtonPictures pictures;
    pictures[0][kButtonNormal] = Solid(69, 63, kNormal);
    ButtonBar sparse = ButtonBarMake(std::move(pictures));
    EXPECT_TRUE(ButtonCaptionSet(sparse, 1, TextSpan("(1)")));  // the one picture it has
    EXPECT_FALSE(ButtonCaptionSet(sparse, 2, TextSpan("(1)")));
    EXPECT_EQ(sparse.revisions[1], 0u);
    EXPECT_EQ(sparse.Width(), 69u);
    EXPECT_EQ(sparse.Height(), 63u);
}

TEST(ButtonZones, TheWindowFindsEachButtonOfEveryPlacement) {
    struct Case {
        Variation variation;
        std::array<std::pair<int, int>, kButtonCount> corners;
    };
    const Case cases[] = {
        {Variation::Klondike,
         {{{20, 200},
           {20, 280},
           {20, 360},
           {20, 440},
           {20, 520},
           {20, 600},
           {935, 200},
           {935, 280}}}},
        {Variation::Spider2,
         {{{200, 20},
           {280, 20},
           {360, 20},
           {440, 20},
           {520, 20},
           {600, 20},
           {935, 20},
           {935, 100}}}},
        {Variation::DoubleKlondike,
         {{{10, 200},
           {10, 280},
           {10, 360},
           {10, 440},
           {10, 520},
           {10, 600},
           {945, 200},
           {945, 280}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variation));
        TableLayout layout;
        LayoutApplyLook(layout, c.variation, 69, 63);
        ButtonZoneList zones{};
        ButtonZonesBuild(layout, zones);
        // For each button: its corner and the point 60 right and 55 down hit it, while the pixel
        // left of the corner does not. The lookup answers the button number starting from 1, and 0
        // where no zone lies.
        for (uint32_t b = 0; b < kButtonCount; ++b) {
            const auto [x, y] = c.corners[b];
            EXPECT_EQ(HotZoneFind(zones.data(), x, y), b + 1);
            EXPECT_EQ(HotZoneFind(zones.data(), x + 60, y + 55), b + 1);
            EXPECT_NE(HotZoneFind(zones.data(), x - 1, y), b + 1);
        }
        EXPECT_EQ(HotZoneFind(zones.data(), 500, 500), 0u);
    }
}

TEST(ButtonHints, BothLanguagesInCodePage437) {
    const auto text = [](uint32_t b, Language l) {
        const std::span<const uint8_t> t = ButtonHintText(b, l);
        return std::string(t.begin(), t.end());
    };
    // The literal is split because "\x81c" would be read as a single hex escape, swallowing the c.
    // The same applies to "\x84" before "chsten".
    EXPECT_EQ(text(1, Language::German),
              "Letzten Zug r\x81"
              "ckg\x84ngig machen");
    EXPECT_EQ(text(1, Language::English), "Undo last");
    EXPECT_EQ(text(2, Language::German), "Letzten Zug wiederherstellen");
    EXPECT_EQ(text(3, Language::English), "automatic end");
    EXPECT_EQ(text(4, Language::German), "Neues Spiel");
    EXPECT_EQ(text(5, Language::English), "Pause game");
    EXPECT_EQ(text(6, Language::German), "Programm beenden");
    EXPECT_EQ(text(7, Language::German),
              "N\x84"
              "chsten Kartenset laden");
    EXPECT_EQ(text(8, Language::English), "Load previous cardset");
    // Out-of-range buttons 0 and 9 give an empty hint.
    EXPECT_TRUE(ButtonHintText(0, Language::German).empty());
    EXPECT_TRUE(ButtonHintText(9, Language::English).empty());
    // Every hint in both languages fits the hint capacity.
    for (uint32_t b = 1; b <= kButtonCount; ++b) {
        for (Language l : {Language::German, Language::English})
            EXPECT_LE(ButtonHintText(b, l).size(), kButtonHintCapacity);
    }
}

}  // namespace
}  // namespace dh
