// The pure parts of the message boxes: where a score enters the list, the list box's columns, the
// black edges trimmed off a box picture, and the placement of a box's text lines.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/dialogs/dialog_picture.h"
#include "game/ui/dialogs/dialog_text.h"
#include "game/ui/dialogs/highscore_list.h"
#include "tests/game/ui/text_bytes.h"

namespace dh {
namespace {

using test::TextSpan;

// Copies the bytes as they are, zero bytes and carriage returns included, so whole columns and
// names can be compared with string literals.
std::string Text(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

using Scores = std::array<uint32_t, kHighscorePlaces>;

// The Klondike list with `scores` under the names "p1" to "p10".
SettingsBlock ListMade(const Scores& scores) {
    // Only the Klondike places are overwritten; every other variation keeps the fresh block's
    // defaults, which the insert test relies on when it checks Spider4.
    SettingsBlock block;
    for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
        block.HighscoreNameSet(Variation::Klondike, place,
                               TextSpan("p" + std::to_string(place + 1)));
        block.HighscoreScoreSet(Variation::Klondike, place, scores[place]);
    }
    return block;
}

// Each place becomes "name score", so a whole list is compared in one step and a shift shows as a
// moved entry.
std::vector<std::string> Entries(const SettingsBlock& block) {
    std::vector<std::string> entries;
    for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
        entries.push_back(Text(block.HighscoreName(Variation::Klondike, place)) + " " +
                          std::to_string(block.HighscoreScore(Variation::Klondike, place)));
    }
    return entries;
}

TEST(HighscoreInsertTest, TheEntryGoesBelowEveryScoreAtLeastAsHigh) {
    // Place is where the entry is expected to land, or 10 (the number of places) when it does not
    // qualify. For 80 in the falling list, 100, 90 and 80 are all at least as high, so it lands at
    // place 3 and p10 drops off the end. A score equal to place 10's does not qualify and leaves
    // the list as it was.
    struct Case {
        const char* what;
        Scores scores;
        uint32_t score;
        bool qualifies;
        uint32_t place;
        std::vector<std::string> after;
    };
    const Scores falling = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const std::vector<Case> cases = {
        {"equal to place 3",
         falling,
         80,
         true,
         3,
         {"p1 100", "p2 90", "p3 80", "new 80", "p4 70", "p5 60", "p6 50", "p7 40", "p8 30",
          "p9 20"}},
        {"above all",
         falling,
         500,
         true,
         0,
         {"new 500", "p1 100", "p2 90", "p3 80", "p4 70", "p5 60", "p6 50", "p7 40", "p8 30",
          "p9 20"}},
        {"one above place 10",
         falling,
         11,
         true,
         9,
         {"p1 100", "p2 90", "p3 80", "p4 70", "p5 60", "p6 50", "p7 40", "p8 30", "p9 20",
          "new 11"}},
        {"all equal, one more",
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
         11,
         true,
         0,
         {"new 11", "p1 10", "p2 10", "p3 10", "p4 10", "p5 10", "p6 10", "p7 10", "p8 10",
          "p9 10"}},
        {"equal to place 10", falling, 10, false, 10, Entries(ListMade(falling))},
        {"below place 10", falling, 3, false, 10, Entries(ListMade(falling))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a list of its own, so an insert in one case cannot shift the next.
        SettingsBlock block = ListMade(c.scores);
        EXPECT_EQ(HighscoreQualifies(block, Variation::Klondike, c.score), c.qualifies);
        EXPECT_EQ(HighscoreInsert(block, Variation::Klondike, c.score, TextSpan("new")), c.place);
        EXPECT_EQ(Entries(block), c.after);
        // The other variations' lists are not touched.
        EXPECT_EQ(block.HighscoreScore(Variation::Spider4, 0), kHighscoreDefaultScore);
    }
}

TEST(HighscoreInsertTest, TheNameIsTakenUpToTwentyBytesOrItsTerminator) {
    // The explicit length keeps the zero byte inside the string; the literal alone would stop at
    // "ab".
    const std::string withZero("ab\0cd", 5);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrst"},
        {withZero, "ab"},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases) {
        SettingsBlock block;
        // The name is read back from place 0, so a score of 500 is expected to top a fresh block's
        // list.
        HighscoreInsert(block, Variation::BlackWidow, 500, TextSpan(typed));
        EXPECT_EQ(Text(block.HighscoreName(Variation::BlackWidow, 0)), stored);
    }
}

TEST(HighscoreColumnsTest, HeadEmptyLineThenTheTenValues) {
    // The first score has ten digits and must print in full as an unsigned value; place 2's name
    // is exactly twenty bytes and must not be cut.
    SettingsBlock block = ListMade({4000000000u, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    block.HighscoreNameSet(Variation::Klondike, 1, TextSpan("abcdefghijklmnopqrst"));
    const HighscoreColumn names =
        HighscoreNamesColumn(block, Variation::Klondike, Language::German);
    // The column holds the heading, an empty line, then the ten names, each joined by a carriage
    // return and with none after the last.
    EXPECT_EQ(Text(std::span(names.bytes).first(names.length)),
              "Name\r\rp1\rabcdefghijklmnopqrst\rp3\rp4\rp5\rp6\rp7\rp8\rp9\rp10");
    // The bytes just past the counted length must hold a terminating zero.
    EXPECT_EQ(names.bytes[names.length], 0);
    const HighscoreColumn german =
        HighscoreScoresColumn(block, Variation::Klondike, Language::German);
    EXPECT_EQ(Text(std::span(german.bytes).first(german.length)),
              "Punkte\r\r4000000000\r90\r80\r70\r60\r50\r40\r30\r20\r10");
    const HighscoreColumn english =
        HighscoreScoresColumn(block, Variation::Klondike, Language::English);
    // Only the English heading and the empty line are checked; the values follow as in the German
    // column.
    EXPECT_EQ(Text(std::span(english.bytes).first(english.length)).substr(0, 8), "Points\r\r");
}

// A picture of `w` x `h` at `depth`, black, with the given pixels set to `value` (its bytes
// little-endian).
Image PictureMade(uint16_t w, uint16_t h, uint8_t depth,
                  const std::vector<std::pair<uint16_t, uint16_t>>& inked, uint32_t value) {
    Image picture = ImageCreate(w, h, depth, 0);
    EXPECT_TRUE(picture);
    const ImageView view = picture.View();
    // A 15-bit picture still takes two bytes a pixel, while 15 / 8 would give one.
    const uint32_t bytes = depth == 15 ? 2 : depth / 8;
    for (uint32_t y = 0; y < h; ++y)
        std::fill_n(view.Row(y), view.RowSize(), uint8_t{0});
    for (const auto& [x, y] : inked) {
        // The value is written low byte first, so 0xFF000000 at 32 bits sets only a pixel's fourth
        // byte.
        for (uint32_t b = 0; b < bytes; ++b)
            view.Row(y)[x * bytes + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    return picture;
}

TEST(PictureInkAreaTest, OnlyBlackEdgesAreTrimmed) {
    struct Case {
        const char* what;
        uint8_t depth;
        std::vector<std::pair<uint16_t, uint16_t>> inked;
        uint32_t value;
        std::optional<PictureArea> area;
    };
    // The area is the box around every pixel that is not black: pixels (2, 1) and (5, 4) give x 2,
    // y 1 and a width and height of 5 - 2 + 1 = 4. With a pixel set only in its fourth byte, the
    // picture still counts as all black.
    const std::vector<Case> cases = {
        {"margins on all sides", 24, {{2, 1}, {5, 4}}, 0x000001, PictureArea{2, 1, 4, 4}},
        {"black inside kept", 24, {{0, 0}, {7, 5}}, 0xFFFFFF, PictureArea{0, 0, 8, 6}},
        {"one pixel", 32, {{3, 2}}, 0x010000, PictureArea{3, 2, 1, 1}},
        {"only the fourth byte of 32 bits", 32, {{3, 2}}, 0xFF000000, std::nullopt},
        {"16 bits, low byte", 16, {{7, 0}}, 0x0001, PictureArea{7, 0, 1, 1}},
        {"8 bits", 8, {{1, 5}, {6, 5}}, 0x7, PictureArea{1, 5, 6, 1}},
        {"all black", 24, {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image picture = PictureMade(8, 6, c.depth, c.inked, c.value);
        EXPECT_EQ(PictureInkArea(picture.View()), c.area);
    }
    // An empty view has no ink and gives no area.
    EXPECT_EQ(PictureInkArea(ImageView()), std::nullopt);
}

// Lines measured as 8 pixels a byte on a picture 200 pixels wide.
std::vector<DialogLine> Placed(std::span<const DialogTextRecord> records, int32_t& below) {
    std::vector<DialogLine> lines;
    // The return value, the y below the last line, goes to `below`; each placed line goes to the
    // callback in order.
    below = DialogTextLayout(
        records, 200, [](TextBytes line) { return static_cast<uint32_t>(line.size() * 8); },
        [&lines](const DialogLine& line) { lines.push_back(line); });
    return lines;
}

TEST(DialogTextLayoutTest, LinesAreCentredSeventeenPixelsApartAndRecordsFollowOnAnother) {
    // Three records: the first starts at y 100; the second starts right below it, with an offset
    // of 0; the third is moved back three lines.
    const std::string first = "ab\rcdef\r";  // a trailing break: an empty third line
    const std::string second = std::string("x\r\ry\0ignored", 12);  // an empty line inside
    const std::string third = "left";
    const std::array<DialogTextRecord, 3> records = {
        DialogTextRecord{TextSpan(first), true, 0, 100},
        DialogTextRecord{TextSpan(second), true, -20, 0},
        DialogTextRecord{TextSpan(third), false, 7, -3 * 17},
    };
    int32_t below = 0;
    const std::vector<DialogLine> lines = Placed(records, below);
    struct Want {
        std::string text;
        int32_t x, y;
    };
    const std::vector<Want> want = {
        {"ab", 92, 100},  {"cdef", 84, 117}, {"", 100, 134},  // (200 - width) / 2
        {"x", 76, 151},   {"", 80, 168},     {"y", 76, 185},  // moved 20 to the left
        {"left", 7, 151},                                     // back up three lines, at x 7
    };
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(lines[i].text), want[i].text);
        EXPECT_EQ(lines[i].x, want[i].x);
        EXPECT_EQ(lines[i].y, want[i].y);
    }
    // Below is the line after the last one placed, 151 + 17 = 168, not the lowest line on the
    // picture.
    EXPECT_EQ(below, 168);
}

TEST(DialogTextLayoutTest, ALineWiderThanThePictureStartsLeftOfIt) {
    const std::string wide(30, 'w');  // 240 pixels on 200
    const std::array<DialogTextRecord, 1> records = {DialogTextRecord{TextSpan(wide), true, 0, 0}};
    int32_t below = 0;
    const std::vector<DialogLine> lines = Placed(records, below);
    ASSERT_EQ(lines.size(), 1u);
    // (200 - 240) / 2 = -20: the start of the line is not held inside the picture.
    EXPECT_EQ(lines[0].x, -20);
    EXPECT_EQ(below, 17);
}

}  // namespace
}  // namespace dh
