/*
 * Tests of the frame builder for the card table. Each test lays out piles, lifted cards, the
 * hovered pile and button input through the TableTest fixture, then calls Build to fill the
 * drawing's record list. It then reads the records back by code and short name, or renders the
 * list to a 1024x748 picture and samples pixels whose solid slot colours tell which card lies
 * there. The drawing keeps state from one build to the next: changed flags, whether the framed
 * pile changed, and kept zoom pictures. For that reason the order of Build calls within a test is
 * part of what is checked, and Render only ever shows the latest build.
 */
#include "game/ui/table/table_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/table_geometry.h"
#include "game/ui/table/animation.h"
#include "gfx/draw_record.h"
#include "tests/game/ui/table_fixture.h"

namespace dh {
namespace {

using test::Average;
using test::Pixel24;
using test::Record;
using test::RecordsOf;
using test::SlotColour;
using test::TableTest;

// Returns the nth match (counting from zero) among records with the given code, or nullptr if
// there are fewer. nth is only decremented on a matching code, so nth = 1 skips the first fill
// record and returns the second.
const Record* Find(const std::vector<Record>& records, uint16_t code, size_t nth = 0) {
    for (const Record& r : records) {
        if (r.code == code && nth-- == 0) return &r;
    }
    return nullptr;
}

// Trace of the expected list. The stock's one face-down card and the two face-down cards of work
// pile 0 show the back, card0. The four empty targets show placeholders 53 to 56. The highlight
// fill comes right after the piles and before the buttons. The shadow fill and the lifted card
// come after the hint. Work piles with no cards add no record.
TEST_F(TableTest, RecordsFollowTheLayersOfTheTableBottomToTop) {
    TableClear();
    PileFill(kStock, 40, 1, 0);
    PileFill(kOpenPile, 10, 0, 1);
    PileFill(WorkPile(0), 20, 2, 1);
    PileFill(WorkPile(1), 30, 0, 1);
    const std::array<uint8_t, 1> hand = {5};
    Lift(hand, -10, -20);
    Hover(WorkPile(1), WorkLeft(game, 1), kWorkTopY);
    input.hoveredButton = 3;

    const std::vector<std::string> expected = {
        "background", "card0", "card10",  "card53",  "card54",  "card55",  "card56",
        "card0",      "card0", "card22",  "card30",  "fill",    "button1", "button2",
        "button3",    "glow3", "button4", "button5", "button6", "button7", "button8",
        "hint",       "fill",  "card5",   "pointer"};
    // Comparing the whole name list checks layer order as well as content, so inserting a layer
    // anywhere changes this test.
    EXPECT_EQ(Names(Build()), expected);
    // The end mark follows the last record.
    EXPECT_EQ(drawing->List()[drawing->Used() + kRecLength], 0);
}

// An empty stock shows placeholder 53 in mode 1, averaged with the table. Any card, face down or
// face up, shows the back, card0, in mode 0. The sample point 45 right and 60 down lies inside the
// card.
TEST_F(TableTest, StockShowsThePlaceholderAveragedWhenEmptyAndTheBackOtherwise) {
    struct Case {
        uint32_t down, up;
        const char* shown;
        uint32_t mode;
        uint32_t pixel;
    };
    const Case cases[] = {
        {0, 0, "card53", 1, Average(test::kBackgroundColour, SlotColour(53))},
        {1, 0, "card0", 0, SlotColour(0)},
        {0, 1, "card0", 0, SlotColour(0)},
        {5, 0, "card0", 0, SlotColour(0)},
    };
    for (const Case& c : cases) {
        // Tags each case as down * 10 + up, so {5, 0} reports as 50.
        SCOPED_TRACE(c.down * 10 + c.up);
        TableClear();
        PileFill(kStock, 1, c.down, c.up);
        const std::vector<Record> records = Build();
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(Name(records[1]), c.shown);
        EXPECT_EQ(records[1].mode(), c.mode);
        EXPECT_EQ(records[1].x, StockLeft(game));
        EXPECT_EQ(records[1].y, kTopRowY);
        const Image screen = Render();
        EXPECT_EQ(Pixel24(screen.View(), StockLeft(game) + 45, kTopRowY + 60), c.pixel);
    }
}

// Empty targets cycle through placeholders 53 to 56, one per target, so Double Klondike's eight
// targets repeat the cycle twice. Spider has no targets, so no such record appears.
TEST_F(TableTest, EmptyTargetsShowTheFourPlaceholdersInTurn) {
    struct Case {
        Variation variation;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {Variation::Klondike, {"card53", "card54", "card55", "card56"}},
        {Variation::DoubleKlondike,
         {"card53", "card54", "card55", "card56", "card53", "card54", "card55", "card56"}},
        {Variation::Spider4, {}},  // no targets: only the stock in the top row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variation));
        Choose(c.variation);
        TableClear();
        PileFill(kStock, 1, 1, 0);
        std::vector<std::string> targets;
        for (const Record& r : Build()) {
            // The x bound keeps the stock's back out. rfind(prefix, 0) == 0 is a prefix test, so
            // only card pictures count.
            if (r.code == kDrawImage && r.y == kTopRowY && r.x >= TargetLeft(game, 0) &&
                Name(r).rfind("card", 0) == 0) {
                targets.push_back(Name(r));
            }
        }
        EXPECT_EQ(targets, c.targets);
    }
}

// Work pile 2 holds values 20 to 24, three face down. Face-down cards fan 4 pixels apart (225,
// 229, 233). The first face-up card sits 4 below the last face-down one (237), and face-up cards
// then fan 14 apart (251).
TEST_F(TableTest, PilesShowTheirTopCardsFacesAndWorkPilesFanOut) {
    TableClear();
    PileFill(kOpenPile, 7, 2, 0);      // face down on top: the face still shows
    PileFill(TargetPile(1), 1, 0, 3);  // A, 2, 3 of clubs... values 1..3
    PileFill(WorkPile(2), 20, 3, 2);
    const std::vector<Record> records = Build();
    std::vector<std::pair<std::string, int>> work;
    bool open = false, target = false;
    for (const Record& r : records) {
        if (Name(r) == "card8" && r.x == OpenLeft(game)) open = true;
        if (Name(r) == "card3" && r.x == TargetLeft(game, 1)) target = true;
        // Collects every record at work pile 2's x in draw order, so the fan's y values can be
        // compared one by one.
        if (r.x == WorkLeft(game, 2)) work.emplace_back(Name(r), r.y);
    }
    EXPECT_TRUE(open);
    EXPECT_TRUE(target);
    const std::vector<std::pair<std::string, int>> expected = {
        {"card0", 225}, {"card0", 229}, {"card0", 233}, {"card23", 237}, {"card24", 251}};
    EXPECT_EQ(work, expected);
}

// The frame is 2 pixels larger than the pile on each side: width 90 + 4 = 94, and height is the
// fanned pile plus 4. For 3 down and 2 up, the height is 132 + 4 + (3 * 4 + 14) = 162. Four
// face-up cards give 136 + 3 * 14. A target is framed at 136 whatever its count, because its cards
// do not fan.
TEST_F(TableTest, HighlightFramesThePileWithTwoPixelsToSpare) {
    struct Case {
        const char* what;
        PileId pile;
        uint32_t down, up;
        int height;
    };
    const Case cases[] = {
        {"work pile of 3 face-down and 2 face-up cards", WorkPile(3), 3, 2, 132 + 4 + 26},
        {"empty work pile", WorkPile(3), 0, 0, 136},
        {"work pile of one card", WorkPile(3), 0, 1, 136},
        {"work pile of 4 face-up cards", WorkPile(3), 0, 4, 136 + 42},
        {"empty target", TargetPile(2), 0, 0, 136},
        {"target of 5 cards", TargetPile(2), 0, 5, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableClear();
        PileFill(c.pile, 1, c.down, c.up);
        // A card must be lifted, or no frame is drawn at all (see the next test).
        const std::array<uint8_t, 1> hand = {52};
        Lift(hand, 0, 0);
        const bool work = PileKindOf(c.pile) == PileKind::Work;
        const int x = work ? WorkLeft(game, 3) : TargetLeft(game, 2);
        const int y = work ? kWorkTopY : kTopRowY;
        Hover(c.pile, x, y);
        const std::vector<Record> records = Build();
        // The first fill record is the frame; the shadow's fill comes later in the layer order.
        const Record* frame = Find(records, kDrawFillAverage);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->x, x - 2);
        EXPECT_EQ(frame->y, y - 2);
        EXPECT_EQ(frame->w, 94);
        EXPECT_EQ(frame->h, c.height);
    }
}

// The frame needs both lifted cards and a hovered pile. With the lift but no hover pile, exactly
// one fill remains: the shadow.
TEST_F(TableTest, NoHighlightWithoutLiftedCardsOrWithoutAPileUnderThem) {
    TableClear();
    Hover(WorkPile(0), WorkLeft(game, 0), kWorkTopY);
    EXPECT_EQ(Find(Build(), kDrawFillAverage), nullptr);  // nothing lifted
    const std::array<uint8_t, 1> hand = {5};
    Lift(hand, 0, 0);
    game.state.hoverPile.reset();
    // Only the shadow.
    const std::vector<Record> records = Build();
    EXPECT_NE(Find(records, kDrawFillAverage), nullptr);
    EXPECT_EQ(Find(records, kDrawFillAverage, 1), nullptr);
}

// Lifting an ace onto an empty target is allowed and gives blue; a five is refused and gives red.
// The intensity is 128 plus the pulse triangle: counter 100 gives 228, 127 and 128 give 255, 200
// gives 183, and 0 and 255 give 128. The colour is packed for the screen depth. At 24 and 32 bits
// it is 8 bits a channel. At 16 bits the value 228 becomes 228 >> 3 = 28, with red moved up 11
// bits; at 15 bits red moves up 10.
TEST_F(TableTest, HighlightIsBlueWhereTheDropIsAllowedRedWhereNotAndPulses) {
    struct Case {
        uint8_t card;  // lifted onto an empty target: an ace may go, a five may not
        uint8_t counter;
        uint32_t depth;
        uint32_t colour;
    };
    const Case cases[] = {
        {1, 0, 24, 128},
        {1, 100, 24, 228},
        {1, 127, 24, 255},
        {1, 128, 24, 255},
        {1, 200, 24, 183},
        {1, 255, 24, 128},
        {17, 0, 24, 128 << 16},
        {17, 100, 24, 228u << 16},
        {17, 100, 32, 228u << 16},
        {1, 100, 16, 228 >> 3},
        {17, 100, 16, (228u >> 3) << 11},
        {1, 100, 15, 228 >> 3},
        {17, 100, 15, (228u >> 3) << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " t " + std::to_string(c.counter) + " depth " +
                     std::to_string(c.depth));
        TableClear();
        const std::array<uint8_t, 1> hand = {c.card};
        Lift(hand, 0, 0);
        Hover(TargetPile(0), TargetLeft(game, 0), kTopRowY);
        input.animationCounter = c.counter;
        input.depth = c.depth;
        const std::vector<Record> records = Build();
        const Record* frame = Find(records, kDrawFillAverage);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->colour, c.colour);
        // Only the 24-bit case matches the 24-bit render target's pixel format, so only that case
        // is rendered.
        if (c.depth == 24) {
            // The frame's rim, outside the placeholder, is the table averaged with the colour.
            const Image screen = Render();
            // The point one pixel left of the target lies in the frame's 2-pixel rim, where the
            // frame is averaged with the table rather than hidden under the placeholder.
            EXPECT_EQ(Pixel24(screen.View(), TargetLeft(game, 0) - 1, kTopRowY + 50),
                      Average(test::kBackgroundColour, c.colour));
        }
    }
}

// highlightChanged is true only on the build where the framed pile appears, switches to another
// pile or disappears. A pulse step alone, or a repeated build with nothing changed, reports false.
TEST_F(TableTest, AChangeOfTheFramedPileIsReportedOnce) {
    TableClear();
    const std::array<uint8_t, 1> hand = {5};
    Build();
    EXPECT_FALSE(last.highlightChanged);
    Lift(hand, 0, 0);
    Hover(WorkPile(0), WorkLeft(game, 0), kWorkTopY);
    Build();
    EXPECT_TRUE(last.highlightChanged);
    input.animationCounter = 90;  // pulsing alone is no change of pile
    Build();
    EXPECT_FALSE(last.highlightChanged);
    Hover(WorkPile(1), WorkLeft(game, 1), kWorkTopY);
    Build();
    EXPECT_TRUE(last.highlightChanged);
    // Both the lifted pile and its source are cleared, which ends the lift, so the frame
    // disappears.
    game.table.Lifted().Clear();
    game.table.liftSource.reset();
    Build();
    EXPECT_TRUE(last.highlightChanged);
    Build();
    EXPECT_FALSE(last.highlightChanged);
}

// hoveredButton counts from 1, so button 6's rest rectangle is buttonRects[5]. The bob is 4 - (t
// >> 4) pixels up. Counter 0 gives 4 up; 16 gives 3 up; 127 gives t = 127, so 4 - 7 = -3, which is
// 3 pixels down. The glow record follows its button directly at the same y, in mode 2 at level 128
// + t.
TEST_F(TableTest, HoveredAvailableButtonBobsAndGlowsWithThePulse) {
    for (uint8_t counter : {uint8_t{0}, uint8_t{16}, uint8_t{64}, uint8_t{127}, uint8_t{200}}) {
        SCOPED_TRACE(counter);
        const uint32_t t = AnimationTriangle(counter);
        input.hoveredButton = 6;
        input.animationCounter = counter;
        const std::vector<Record> records = Build();
        const TableRect& rest = game.layout.buttonRects[5];
        for (size_t i = 0; i < records.size(); ++i) {
            if (Name(records[i]) != "button6") continue;
            EXPECT_EQ(records[i].x, rest.x);
            EXPECT_EQ(records[i].y, rest.y - (4 - static_cast<int>(t >> 4)));
            EXPECT_EQ(records[i].mode(), 0u);
            ASSERT_LT(i + 1, records.size());
            EXPECT_EQ(Name(records[i + 1]), "glow6");
            EXPECT_EQ(records[i + 1].y, records[i].y);
            EXPECT_EQ(records[i + 1].mode(), 2u);
            EXPECT_EQ(records[i + 1].level(), 128 + t);
        }
    }
}

// Unavailable buttons 1 and 2 are drawn at rest in mode 1 (dimmed). Every other button is drawn in
// mode 0. Hovering the disabled button 1 gives neither a bob nor glow1.
TEST_F(TableTest, DisabledButtonsAreDimmedAndAHoveredOneNeitherBobsNorGlows) {
    input.available = {false, false, true, true, true, true, true, true};
    input.hoveredButton = 1;
    input.animationCounter = 40;  // the bob would be 2 pixels up
    const std::vector<std::string> names = Names(Build());
    const std::vector<Record> records = RecordsOf(drawing->List());
    for (const Record& r : records) {
        const std::string name = Name(r);
        if (name == "button1" || name == "button2") {
            const TableRect& rest = game.layout.buttonRects[name == "button1" ? 0 : 1];
            EXPECT_EQ(r.x, rest.x);
            EXPECT_EQ(r.y, rest.y);
            EXPECT_EQ(r.mode(), 1u);
        } else if (name.rfind("button", 0) == 0) {
            EXPECT_EQ(r.mode(), 0u);
        }
        EXPECT_NE(name, "glow1");
    }
    // The hint is still shown.
    EXPECT_NE(std::find(names.begin(), names.end(), "hint"), names.end());
}

// The kDrawChanged flag marks records whose picture is new since the previous build. After button
// 2's caption changes, its picture, its glow and the freshly made hint carry the flag on one build
// only; the next build carries none.
TEST_F(TableTest, ButtonRecordsAreMarkedChangedOnceAfterACaptionChange) {
    const auto changedButtons = [&] {
        std::vector<std::string> out;
        for (const Record& r : Build()) {
            if ((r.flags & kDrawChanged) != 0) out.push_back(Name(r));
        }
        return out;
    };
    EXPECT_TRUE(changedButtons().empty());
    const std::array<uint8_t, 3> caption = {'(', '3', ')'};
    ASSERT_TRUE(ButtonCaptionSet(buttons, 2, caption));
    input.hoveredButton = 2;
    EXPECT_EQ(changedButtons(), (std::vector<std::string>{"button2", "glow2", "hint"}));
    EXPECT_TRUE(changedButtons().empty());
}

// The box is centred on the pointer: left = mouseX - w / 2, clamped to 0 and to 1024 - w. For
// English (w = 88), mouseX 45 gives 1, and 979 gives 935, whose right edge at 1023 still fits. At
// 1000, 956 + 88 would pass 1024, so the box is pinned to the right edge. For German (w = 248),
// 500 gives 500 - 124 = 376. The box sits 20 pixels below the pointer.
TEST_F(TableTest, HintStaysOnTheScreenAtBothEdges) {
    struct Case {
        int32_t mouseX;
        Language language;
        int32_t left;  // -1: ends at 1024
    };
    // Without a font the box is 8 pixels a character plus 16: "Undo last" 88, the German 248.
    const Case cases[] = {
        {5, Language::English, 0},     {40, Language::English, 0},    {44, Language::English, 0},
        {45, Language::English, 1},    {500, Language::English, 456}, {979, Language::English, 935},
        {1000, Language::English, -1}, {1023, Language::English, -1}, {100, Language::German, 0},
        {500, Language::German, 376},  {950, Language::German, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        input.hoveredButton = 1;
        input.mouseX = c.mouseX;
        input.mouseY = 300;
        input.language = c.language;
        const std::vector<Record> records = Build();
        const Record* hint = nullptr;
        for (const Record& r : records) {
            if (Name(r) == "hint") hint = &r;
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->w, c.language == Language::English ? 88 : 248);
        EXPECT_EQ(hint->h, 24);
        EXPECT_EQ(hint->y, 320);
        EXPECT_EQ(hint->mode(), 1u);
        if (c.left < 0) {
            EXPECT_EQ(hint->x + hint->w, 1024);
        } else {
            EXPECT_EQ(hint->x, c.left);
        }
    }
}

// The hint picture is keyed on its text. Moving the pointer, or hiding the hint (hoveredButton 0)
// and showing the same text again, reuses the image without the changed flag. A language change
// makes a new picture, 8 characters * 8 + 16 = 80 wide.
TEST_F(TableTest, HintPictureIsMadeAgainOnlyWhenItsTextChanges) {
    const auto hint = [&]() -> Record {
        for (const Record& r : Build()) {
            if (Name(r) == "hint") return r;
        }
        ADD_FAILURE() << "no hint";
        return {};
    };
    input.hoveredButton = 4;
    const Record first = hint();
    EXPECT_NE(first.flags & kDrawChanged, 0);
    input.mouseX += 30;
    const Record moved = hint();
    EXPECT_EQ(moved.image, first.image);
    EXPECT_EQ(moved.flags & kDrawChanged, 0);
    input.hoveredButton = 0;
    Build();
    input.hoveredButton = 4;
    EXPECT_EQ(hint().image, first.image);  // same text as before the pause
    input.language = Language::English;
    const Record english = hint();
    EXPECT_NE(english.flags & kDrawChanged, 0);
    EXPECT_EQ(english.w, 8 * 8 + 16);  // "New game"
}

// The top lifted card lies at the pointer plus the grab offset: (600 - 30, 450 - 40) = (570, 410).
// Each further card is 14 lower. The shadow is offset 15 right and down and filled with colour 0,
// averaged, which halves the table colour.
TEST_F(TableTest, LiftedCardsLieAtThePointerPlusTheGrabOffsetOverTheirShadow) {
    TableClear();
    const std::array<uint8_t, 3> hand = {13, 9, 5};
    Lift(hand, -30, -40);
    input.mouseX = 600;
    input.mouseY = 450;
    const std::vector<Record> records = Build();
    const Record* shadow = Find(records, kDrawFillAverage);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->x, 570 + 15);
    EXPECT_EQ(shadow->y, 410 + 15);
    EXPECT_EQ(shadow->w, 90);
    EXPECT_EQ(shadow->h, 132 + 2 * 15);
    EXPECT_EQ(shadow->colour, 0u);
    std::vector<std::pair<std::string, std::pair<int, int>>> cardsShown;
    for (const Record& r : records) {
        const std::string name = Name(r);
        if (name == "card13" || name == "card9" || name == "card5")
            cardsShown.push_back({name, {r.x, r.y}});
    }
    const std::vector<std::pair<std::string, std::pair<int, int>>> expected = {
        {"card13", {570, 410}}, {"card9", {570, 424}}, {"card5", {570, 438}}};
    EXPECT_EQ(cardsShown, expected);

    const Image screen = Render();
    // At y 560 the point is 122 pixels into card5, which starts at 438, so it falls inside the
    // last card.
    EXPECT_EQ(Pixel24(screen.View(), 575, 415), SlotColour(13));
    EXPECT_EQ(Pixel24(screen.View(), 575, 560), SlotColour(5));
    // Beside the cards, the shadow darkens the table.
    EXPECT_EQ(Pixel24(screen.View(), 570 + 95, 500), Average(test::kBackgroundColour, 0));
    EXPECT_EQ(Pixel24(screen.View(), 570 + 95, 400), test::kBackgroundColour);
}

// The transparent flag needs both the rounded-borders option and usable rounded borders; zoom does
// not change it. The trace id is option * 4 + usable * 2 + zoom.
TEST_F(TableTest, LiftedCardsAreSeeThroughOnlyWithRoundedBordersInUse) {
    struct Case {
        bool option, usable, zoom, transparent;
    };
    const Case cases[] = {{false, false, false, false}, {true, false, false, false},
                          {false, true, false, false},  {true, true, false, true},
                          {true, true, true, true},     {true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option * 4 + c.usable * 2 + c.zoom);
        TableClear();
        game.liftZoom.Reset();
        const std::array<uint8_t, 1> hand = {30};
        Lift(hand, 0, 0);
        input.roundedBorders = c.option;
        input.zoom = c.zoom;
        cards.roundedBordersUsable = c.usable;
        const std::vector<Record> records = Build();
        const Record* card = nullptr;
        for (const Record& r : records) {
            if (Name(r) == "card30" || Name(r) == "zoomed30") card = &r;
        }
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->code, c.zoom ? kDrawScaled : kDrawImage);
        EXPECT_EQ((card->flags & kDrawTransparent) != 0, c.transparent);
    }
}

// Scaled records point at the full-size pictures when those are in use, and at the slot pictures
// otherwise. At the lift, the target height is 133, and the width is 133 * 90 / 132, about 90.7,
// so 90. Ten steps (40 ms) later it is 143 by 97. The fan stays 14 pixels, and cards are not moved
// as they grow: they stay at the pointer plus grab, (295, 295).
TEST_F(TableTest, ZoomedCardsAreScaledCopiesThatGrowWithTime) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        TableClear();
        game.liftZoom.Reset();
        cards.fullSizeUsed = full;
        const std::array<uint8_t, 2> hand = {44, 48};
        Lift(hand, -5, -5);
        input.zoom = true;
        input.mouseX = 300;
        input.mouseY = 300;
        input.nowMs = 5000;
        std::vector<Record> records = Build();
        const Record* first = Find(records, kDrawScaled);
        const Record* second = Find(records, kDrawScaled, 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->pixels, full ? cards.fullSize[44].Pixels() : cards.slots[44].Pixels());
        EXPECT_EQ(first->sourceW, full ? 180 : 90);
        EXPECT_EQ(first->sourceH, full ? 264 : 132);
        // One step at the lift: a pixel of height, less than one of width.
        EXPECT_EQ(first->targetW, 90);
        EXPECT_EQ(first->targetH, 133);
        EXPECT_EQ(first->w, 90);
        EXPECT_EQ(first->h, 14);  // the rest lies under the second card
        EXPECT_EQ(second->h, 133);
        EXPECT_EQ(first->x, 295);
        EXPECT_EQ(second->y, 295 + 14);

        input.nowMs += 40;  // ten more steps
        records = Build();
        EXPECT_EQ(Find(records, kDrawScaled)->targetH, 143);
        // The shadow (143 + 15 high, as wide as the cards) shows right of and below them only.
        EXPECT_EQ(Find(records, kDrawScaled)->targetW, 97);
        // The shadow is split so it is not drawn under the cards. The right piece runs from x 392
        // to 407. The bottom piece runs from x 310 to 392 and from y 452 to 468. Together they
        // cover the shadow's area outside the cards, from y 310 to 468.
        const Record* right = Find(records, kDrawFillAverage);
        const Record* below = Find(records, kDrawFillAverage, 1);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(std::vector<int>({right->x, right->y, right->w, right->h}),
                  std::vector<int>({295 + 97, 310, 15, 143 + 15}));
        EXPECT_EQ(std::vector<int>({below->x, below->y, below->w, below->h}),
                  std::vector<int>({310, 295 + 14 + 143, 97 - 15, 16}));

        // Fully grown, the cards are scaled once and kept: plain copies of pictures twice the
        // card size.
        input.nowMs += 60000;
        records = Build();
        EXPECT_EQ(Find(records, kDrawScaled), nullptr);
        std::vector<std::vector<int>> kept;
        for (const Record& r : records) {
            if (Name(r) == "kept") {
                // Wraps the record's picture pointer to read the kept picture's own width and
                // height. ImageView takes a mutable pointer, hence the const_cast.
                const ImageView picture(const_cast<uint8_t*>(r.image));
                kept.push_back({r.x, r.y, r.w, r.h, picture.Width(), picture.Height()});
            }
        }
        EXPECT_EQ(kept, (std::vector<std::vector<int>>{{295, 295, 180, 14, 180, 264},
                                                       {295, 309, 180, 264, 180, 264}}));
        const Image screen = Render();
        // The zoomed card's far corner.
        EXPECT_EQ(Pixel24(screen.View(), 295 + 178, 295 + 14 + 262), SlotColour(48));
    }
}

TEST_F(TableTest, AZoomedRunLooksTheSameWithItsHiddenPartsLeftOut) {
    // Cards without black pixels look the same with and without transparency; with it every card
    // is drawn whole, without it only what the next card leaves visible.
    const std::array<uint8_t, 5> hand = {52, 47, 42, 37, 32};
    // Builds at 100, 120 and 180 ms so the run grows between frames. With usable rounded borders,
    // the option alone decides transparency, and transparency decides whether whole cards or cut
    // pieces are drawn.
    const auto render = [&](bool rounded) {
        TableClear();
        game.liftZoom.Reset();
        Lift(hand, -20, -10);
        input.zoom = true;
        input.roundedBorders = rounded;
        cards.roundedBordersUsable = true;
        input.mouseX = 400;
        input.mouseY = 200;
        for (uint32_t now : {100u, 120u, 180u}) {
            input.nowMs = now;
            Build();
        }
        return Render();
    };
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        cards.fullSizeUsed = full;
        const Image whole = render(true);
        const Image cut = render(false);
        // Counts whole rows including their padding, so the comparison covers every byte of both
        // pictures.
        const uint32_t bytes = whole.View().RowSize() * whole.Height();
        EXPECT_TRUE(std::equal(whole.Pixels(), whole.Pixels() + bytes, cut.Pixels()));
        // Samples the lowest card (slot 32) near its bottom and the first card (slot 52) in its
        // top strip, one pixel inside the run's corner at (380, 190).
        EXPECT_EQ(Pixel24(cut.View(), 381, 191 + 4 * 14 + 140), SlotColour(32));
        EXPECT_EQ(Pixel24(cut.View(), 381, 191 + 3), SlotColour(52));
    }
}

// A picture whose every pixel differs from its neighbours, so that a pixel picked from the wrong
// place shows.
Image Patterned(uint16_t w, uint16_t h, uint8_t depth, uint32_t seed) {
    // Created zero-filled, so a 32-bit picture's fourth byte stays 0. Only the first three bytes
    // of each pixel are written. Along a row, channel 0 steps by 7 and channel 2 changes with x ^
    // y; down a column, channel 1 steps by 5.
    Image image = ImageCreate(w, h, depth, 0);
    const uint32_t bytes = depth / 8;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = image.View().Row(y) + bytes * x;
            p[0] = static_cast<uint8_t>(x * 7 + seed);
            p[1] = static_cast<uint8_t>(y * 5 + 1);
            p[2] = static_cast<uint8_t>((x ^ y) + seed * 3);
        }
    }
    return image;
}

// Rendering each case with a new drawing means no kept picture from an earlier case's card
// pictures is reused.
TEST_F(TableTest, KeptZoomedPicturesShowTheSamePixelsAsScaledCopies) {
    // 24- and 32-bit pictures are kept once grown; 32-bit ones marked as carrying alpha (unused by
    // a plain copy, so the same colours) stay scaled copies and give the reference.
    const std::array<uint8_t, 3> hand = {51, 46, 41};
    const auto render = [&](uint8_t depth, bool alpha, bool full) {
        for (uint8_t slot : hand) {
            cards.slots[slot] = Patterned(90, 132, depth, slot);
            cards.fullSize[slot] = Patterned(180, 264, depth, slot + 100);
            if (alpha) {
                // Per this test's comment, adding 64 to the depth marks the picture as carrying
                // alpha, which keeps it a scaled copy even when fully grown.
                cards.slots[slot].View().SetDepth(32 | 64);
                cards.fullSize[slot].View().SetDepth(32 | 64);
            }
        }
        cards.fullSizeUsed = full;
        // Created for each render, so no kept zoom picture carries over between the depth and
        // alpha cases.
        std::optional<TableDrawing> fresh = TableDrawing::Create();
        TableClear();
        game.liftZoom.Reset();
        Lift(hand, -20, -10);
        input.zoom = true;
        input.mouseX = 400;
        input.mouseY = 200;
        // 9000 ms after a lift at 100 ms is well past full growth, so the non-alpha cases end with
        // kept pictures.
        for (uint32_t now : {100u, 9000u}) {
            input.nowMs = now;
            EXPECT_TRUE(fresh->Build(game, game.liftZoom, scene, input).complete);
        }
        const std::vector<Record> records = RecordsOf(fresh->List());
        // A scaled record remains only for the alpha-marked pictures; the 24- and 32-bit cases
        // show kept pictures.
        EXPECT_EQ(Find(records, kDrawScaled) != nullptr, alpha);
        Image screen = ImageCreate(1024, 748, 24, 0);
        DrawList(fresh->List(), screen.View());
        return screen;
    };
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        const Image scaled = render(32, true, full);
        const uint32_t bytes = scaled.View().RowSize() * scaled.Height();
        for (uint8_t depth : {24, 32}) {
            const Image kept = render(depth, false, full);
            EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + bytes, scaled.Pixels()))
                << static_cast<int>(depth);
        }
    }
}

// The sampled point (450, 300) lies inside the zoomed card held at (400, 200).
TEST_F(TableTest, KeptZoomedPicturesAreMadeAgainAfterTheCardPicturesChanged) {
    const std::array<uint8_t, 1> hand = {20};
    TableClear();
    Lift(hand, 0, 0);
    input.zoom = true;
    input.mouseX = 400;
    input.mouseY = 200;
    for (uint32_t now : {100u, 9000u}) {
        input.nowMs = now;
        Build();
    }
    EXPECT_EQ(Pixel24(Render().View(), 450, 300), SlotColour(20));
    // New pixels behind the same picture, as a card set loaded into the same blocks would give.
    const Image repainted = test::Solid(90, 132, 0x123456);
    // Copies the whole new 90 by 132 image object over slot 20's object. Its address, and so every
    // record pointer to it, stays the same; only CardPicturesChanged signals the change.
    std::copy_n(repainted.Object(), repainted.Size(), cards.slots[20].Object());
    drawing->CardPicturesChanged();
    Build();
    EXPECT_EQ(Pixel24(Render().View(), 450, 300), 0x123456u);
}

// The drawing's fixed record lengths must match the draw-record table, or RecordsOf and DrawList
// would step through the list at the wrong offsets.
TEST_F(TableTest, RecordLengthsMatchTheDrawRecordTable) {
    EXPECT_EQ(kTableImageRecord, DrawRecordLength(kDrawImage));
    EXPECT_EQ(kTableScaledRecord, DrawRecordLength(kDrawScaled));
    EXPECT_EQ(kTableFillRecord, DrawRecordLength(kDrawFillAverage));
    EXPECT_EQ(drawing->List().size(), kTableListCapacity);
}

TEST_F(TableTest, TheLargestFrameFitsItsList) {
    struct Case {
        const char* what;
        uint32_t lifted;
    };
    // Two decks on the work piles, every target and the stock and open pile showing a card, a
    // hovered button with its glow and hint, and lifted cards zoomed over their shadow's two
    // pieces.
    for (const Case& c : {Case{"13 lifted", 13}, Case{"a full hand", kLiftedCapacity}}) {
        SCOPED_TRACE(c.what);
        Choose(Variation::DoubleKlondike);
        TableClear();
        // Spreads 104 cards round-robin over nine work piles, every third one face up.
        for (uint32_t i = 0; i < 104; ++i) {
            ASSERT_TRUE(game.table.Work(i % 9).Append(
                CardCode::FromValue(static_cast<uint8_t>(1 + i % 52), i % 3 == 0)));
        }
        for (uint32_t i = 0; i < 8; ++i)
            PileFill(TargetPile(i), 1, 0, 1);
        PileFill(kStock, 1, 1, 0);
        PileFill(kOpenPile, 2, 0, 1);
        std::vector<uint8_t> hand(c.lifted, 52);
        Lift(hand, 0, 0);
        Hover(WorkPile(4), WorkLeft(game, 4), kWorkTopY);
        input.zoom = true;
        input.hoveredButton = 1;
        Build();
        EXPECT_TRUE(last.complete);
        EXPECT_LE(drawing->Used() + kTableEndMark, kTableListCapacity);
        // Counts: background, stock, open pile top, 8 targets, 104 work cards, frame, 8 buttons,
        // glow, hint, 2 shadow pieces, the lifted cards, and the pointer. The open pile's two
        // cards give one record.
        EXPECT_EQ(RecordsOf(drawing->List()).size(),
                  1 + 1 + 1 + 8 + 104 + 1 + 8 + 1 + 1 + 2 + c.lifted + 1);
    }
}

TEST_F(TableTest, AFrameBeyondTheLargestIsCutShortInsideItsList) {
    Choose(Variation::Spider4);
    TableClear();
    // More cards than two decks hold: the list must end early, not overrun.
    for (uint32_t i = 0; i < kWorkPileCount; ++i)
        PileFill(WorkPile(i), 1, 0, kWorkCapacity - 8);
    // Calls Build directly because the fixture's Build expects a complete frame.
    const TableFrameResult result = drawing->Build(game, game.liftZoom, scene, input);
    EXPECT_FALSE(result.complete);
    EXPECT_LE(drawing->Used() + kTableEndMark, kTableListCapacity);
    const std::vector<Record> records = RecordsOf(drawing->List());
    // Render's own check that DrawList succeeds confirms the shortened list still draws.
    EXPECT_GT(records.size(), 200u);
    // What fits is still a valid frame to draw.
    Render();
}

TEST(TableDrawingCreate, FailsCleanlyWithoutMemory) {
    // Makes the next single allocation fail, so the first Create returns no drawing; the second,
    // with memory available again, succeeds.
    MemFailNextAllocations(1);
    EXPECT_FALSE(TableDrawing::Create().has_value());
    std::optional<TableDrawing> drawing = TableDrawing::Create();
    ASSERT_TRUE(drawing.has_value());
    // A new list is empty: the end mark alone.
    EXPECT_EQ(drawing->List()[kRecLength], 0);
}

}  // namespace
}  // namespace dh
