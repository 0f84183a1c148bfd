// The menu trees in both languages, the place of every bar title and list, the tracking of the
// pointer through titles, lists and flyouts, and the records that draw an open menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/cp437.h"
#include "game/history_counts.h"
#include "game/ui/command_numbers.h"
#include "game/ui/menus/menu_drawing.h"
#include "game/ui/menus/menu_tracking.h"
#include "game/ui/menus/menu_tree.h"
#include "game/ui/texts/variation_rules.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/resources.h"
#include "tests/game/ui/text_bytes.h"

namespace dh {
namespace {

using test::Str;

// Copies the CP437 bytes of a fixed array into a std::string one for one, with no conversion.
// Expected texts with umlauts are written as Str(Cp437<"...">()), so they compare byte for byte
// against the tree's texts.
template <size_t N>
std::string Str(const std::array<uint8_t, N>& cp437) {
    return std::string(cp437.begin(), cp437.end());
}

// Both languages, in the order the tree and place tests loop over them.
constexpr std::array<Language, 2> kLanguages{Language::German, Language::English};

// Gathers what entry texts depend on: the undo and redo counts, and the option switches. With the
// flags given here, zooming and automatic turn read as "switch off" and round borders and winnable
// deals read as "switch on", as the first test expects.
struct Texts {
    HistoryCountTexts history;
    MenuOptionTexts options = MenuOptionTextsMake(true, true, false, false);

    // The state points at this object's own members, so it is valid only while this Texts lives. A
    // count written after the call still shows through it.
    MenuTextState State(Language language) const { return {language, &options, &history}; }
};

// ---- The trees ---------------------------------------------------------------------------------

TEST(MenuTree, TitlesAndTheirEntriesInBothLanguages) {
    // One language's bar titles and, for each title in the same order, the texts of its pull-down
    // entries.
    struct Case {
        Language language;
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> entries;  // of each title's pull-down
    };
    Texts texts;
    // Undo 2 and redo 0 give the "(2)" and "(0)" suffixes expected below.
    CountTextsWrite(texts.history, HistorySide::Undo, 2);
    CountTextsWrite(texts.history, HistorySide::Redo, 0);
    const std::vector<Case> cases = {
        {Language::German,
         {"?", "Spiel", "Variationen", "Optionen"},
         {{Str(Cp437<"Über Deckhaven">()), "Hilfe - Spielregeln"},
          {Str(Cp437<"Zug rückgängig machen (2)">()), "Zug wiederholen (0)", "automatisches Ende",
           "Karten neu geben", "Dieses Spiel neu beginnen", Str(Cp437<"Spiel Nummer wählen...">()),
           "Siegerliste zeigen", "Statistik", "Beenden", "Tipp"},
          {"Klondike", "Spider"},
          {Str(Cp437<"nächsten Kartenset laden">()), "vorigen Kartenset laden",
           Str(Cp437<"Zufällig einen Kartenset laden">()),
           "Zooming aufgehobener Karten ausschalten", "automatisches Wenden ausschalten",
           Str(Cp437<"abgerundete Kartenränder anschalten">()),
           "nur gewinnbare Spiele geben anschalten", "Sprache"}}},
        {Language::English,
         {"?", "Game", "Variations", "Options"},
         {{"About Deckhaven", "Help - game rules"},
          {"Undo last (2)", "Redo last (0)", "Automatic end", "New Game", "Restart this deal",
           "Choose deal number...", "Show highscore", "Statistics", "Quit", "Hint"},
          {"Klondike", "Spider"},
          {"Load next cardset", "Load previous cardset", "Load random cardset",
           "Switch zooming off", "Switch automatic turn off", "Switch round card borders on",
           "Switch winnable deals only on", "Language"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        const MenuTree& tree = MenuTreeOf(c.language);
        ASSERT_EQ(tree.titles.size(), c.titles.size());
        for (size_t t = 0; t < c.titles.size(); ++t) {
            EXPECT_EQ(Str(tree.titles[t].text), c.titles[t]);
            // Each title names its pull-down by list index. List turns that index into a pointer,
            // and null would mean the title names no list.
            const MenuList* list = tree.List(tree.titles[t].list);
            ASSERT_NE(list, nullptr);
            std::vector<std::string> shown;
            for (const MenuEntry& e : list->entries)
                shown.push_back(Str(MenuEntryText(e, texts.State(c.language))));
            EXPECT_EQ(shown, c.entries[t]);
        }
    }
}

// Every command but the reserved 3 is reachable from the menus, each from exactly one entry
// outside the rules flyouts (which repeat their variation's command on every line).
TEST(MenuTree, EveryCommandHasOneEntry) {
    for (Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const MenuTree& tree = MenuTreeOf(language);
        // A multiset, so a command reached from two entries shows up twice and fails the
        // comparison below.
        std::multiset<uint32_t> commands;
        // First pass: a variation entry's submenu is its rules flyout, whose lines all repeat that
        // variation's command. Those lists are collected so the second pass can skip them.
        std::set<int16_t> rulesLists;
        for (const MenuList& list : tree.lists) {
            for (const MenuEntry& e : list.entries) {
                const bool variation =
                    e.command >= kCommandVariationFirst && e.command <= kCommandVariationLast;
                if (variation && e.submenu != kMenuNoList) rulesLists.insert(e.submenu);
            }
        }
        for (size_t i = 0; i < tree.lists.size(); ++i) {
            // Rules flyouts are skipped here, or each variation's command would count once per
            // rules line.
            if (rulesLists.count(static_cast<int16_t>(i)) != 0) continue;
            for (const MenuEntry& e : tree.lists[i].entries)
                if (e.command != kCommandNone) commands.insert(e.command);
        }
        std::multiset<uint32_t> expected;
        // Expects commands 1..kCommandCount once each, leaving out the reserved one. Both a
        // missing command and a duplicated one make the sets differ.
        for (uint32_t n = 1; n <= kCommandCount; ++n)
            if (n != kCommandReserved) expected.insert(n);
        EXPECT_EQ(commands, expected);
    }
}

// Each variation's entry starts it and carries its rules, every line with the same command; the
// group entries carry none.
TEST(MenuTree, RulesFlyoutsCarryTheirVariationsCommand) {
    for (Language language : kLanguages) {
        const MenuTree& tree = MenuTreeOf(language);
        // Title 2 is Variations. Its pull-down holds the two groups, Klondike and Spider. The
        // groups only open flyouts and carry no command.
        const MenuList* groups = tree.List(tree.titles[2].list);
        ASSERT_NE(groups, nullptr);
        ASSERT_EQ(groups->entries.size(), 2u);
        std::set<uint32_t> seen;
        for (const MenuEntry& group : groups->entries) {
            EXPECT_EQ(group.command, kCommandNone);
            const MenuList* variations = tree.List(group.submenu);
            ASSERT_NE(variations, nullptr);
            for (const MenuEntry& entry : variations->entries) {
                ASSERT_GE(entry.command, kCommandVariationFirst) << Str(entry.text);
                ASSERT_LE(entry.command, kCommandVariationLast) << Str(entry.text);
                seen.insert(entry.command);
                // The command minus kCommandVariationFirst indexes the variation table. Command 20
                // gives index 2, which is Spider2 in the table of the next test.
                const Variation v = kCommandVariations[entry.command - kCommandVariationFirst];
                const LinesView rules = RulesLines(v, language);
                const MenuList* lines = tree.List(entry.submenu);
                ASSERT_NE(lines, nullptr);
                ASSERT_EQ(lines->entries.size(), rules.Count());
                // Every variation has at least 17 rules lines.
                EXPECT_GE(rules.Count(), 17u);
                for (size_t i = 0; i < rules.Count(); ++i) {
                    EXPECT_EQ(lines->entries[i].command, entry.command) << i;
                    EXPECT_EQ(Str(lines->entries[i].text), Str(rules.Line(i)));
                    EXPECT_EQ(lines->entries[i].submenu, kMenuNoList);
                }
            }
        }
        // Between them, the two groups list every variation once.
        EXPECT_EQ(seen.size(), kVariationCount);
    }
}

TEST(Commands, VariationNumbersRoundTrip) {
    // Variation commands run from 18 to 26, in the order of the Variation values.
    const std::vector<std::pair<uint32_t, Variation>> table = {
        {18, Variation::Klondike},       {19, Variation::Spider4},
        {20, Variation::Spider2},        {21, Variation::Spider1},
        {22, Variation::BlackWidow},     {23, Variation::Spiderette},
        {24, Variation::BabySpiderette}, {25, Variation::DoubleKlondike},
        {26, Variation::WillOTheWisp},
    };
    for (const auto& [command, variation] : table) {
        // VariationCommand takes the variation as a plain number, so the loop casts the enum to
        // uint8_t.
        EXPECT_EQ(VariationCommand(static_cast<uint8_t>(variation)), command);
        EXPECT_EQ(kCommandVariations[command - kCommandVariationFirst], variation);
    }
    // One past the last variation has no command.
    EXPECT_EQ(VariationCommand(kVariationCount), kCommandNone);
}

// ---- Places on the screen ----------------------------------------------------------------------

TEST(MenuPlaces, TitlesAndPulldowns) {
    Texts texts;
    // Both counts 0, so the undo entry reads "(0)" and its width is known.
    CountTextsWrite(texts.history, HistorySide::Undo, 0);
    CountTextsWrite(texts.history, HistorySide::Redo, 0);
    struct Case {
        Language language;
        size_t title;
        MenuTitleSpan span;
        // Titles sit side by side from x 4, each (characters + 1) × 8 wide: "?" is 16, and "Spiel"
        // at 4 + 16 = 20 is 48. A pull-down starts 4 right of its title at y 21. It is (longest
        // entry + 2) cells wide and 16 rows high per entry.
        MenuBox box;  // x, y, w, h
    };
    const std::vector<Case> cases = {
        // "?": the longest entry "Hilfe - Spielregeln" (19) + 2 cells.
        {Language::German, 0, {4, 16}, {8, 21, 21 * 8, 2 * 16}},
        // "Spiel": "Zug rückgängig machen (0)" and "Dieses Spiel neu beginnen" (25).
        {Language::German, 1, {20, 48}, {24, 21, 27 * 8, 10 * 16}},
        {Language::German, 2, {68, 96}, {72, 21, 10 * 8, 2 * 16}},
        // "Optionen": "Zooming aufgehobener Karten ausschalten" (39).
        {Language::German, 3, {164, 72}, {168, 21, 41 * 8, 8 * 16}},
        {Language::English, 0, {4, 16}, {8, 21, 19 * 8, 2 * 16}},
        // "Game": "Choose deal number..." (21) is longer than "Undo last (0)" (13).
        {Language::English, 1, {20, 40}, {24, 21, 23 * 8, 10 * 16}},
        {Language::English, 2, {60, 88}, {64, 21, 10 * 8, 2 * 16}},
        // "Options": "Switch winnable deals only on" (29).
        {Language::English, 3, {148, 64}, {152, 21, 31 * 8, 8 * 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.language)) + " title " +
                     std::to_string(c.title));
        const MenuTree& tree = MenuTreeOf(c.language);
        // Only x and w of the span are checked.
        const MenuTitleSpan span = MenuTitlePlace(tree, c.title);
        EXPECT_EQ(span.x, c.span.x);
        EXPECT_EQ(span.w, c.span.w);
        const MenuBox box = MenuPulldownPlace(tree, c.title, texts.State(c.language));
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
}

// The pull-down grows with the undo count it shows.
TEST(MenuPlaces, GameListFollowsTheUndoCount) {
    Texts texts;
    // 1234 makes "Zug rückgängig machen (1234)" 28 characters, longer than any other Spiel entry.
    // The box becomes 30 cells, 240 pixels.
    CountTextsWrite(texts.history, HistorySide::Undo, 1234);
    const MenuBox box =
        MenuPulldownPlace(MenuTreeOf(Language::German), 1, texts.State(Language::German));
    EXPECT_EQ(box.w, (28 + 2) * 8);  // "Zug rückgängig machen (1234)"
}

TEST(MenuPlaces, BarTextPutsEveryTitleAboveItsPulldown) {
    for (Language language : kLanguages) {
        const MenuTree& tree = MenuTreeOf(language);
        // MenuBarText writes a 32-bit length at offset 0 and the text after it. This buffer leaves
        // room for 60 text bytes.
        std::array<uint8_t, 4 + 60> title{};
        MenuBarText(tree, title);
        // The length is read back to bound the text copy.
        const uint32_t length = RecGet32(title.data(), 0);
        const std::string text(title.begin() + 4, title.begin() + 4 + length);
        EXPECT_EQ(text, language == Language::German ? "? Spiel Variationen Optionen"
                                                     : "? Game Variations Options");
        // The title bar draws its text from x = 8: each title's first character is where its
        // pull-down starts.
        Texts texts;
        for (size_t t = 0; t < tree.titles.size(); ++t) {
            const MenuBox box = MenuPulldownPlace(tree, t, texts.State(language));
            // The column in the bar text comes from the box x. For German Spiel, box x 24 gives
            // (24 − 8) / 8 = 2, which is the 'S' of "? Spiel".
            const size_t column = static_cast<size_t>(box.x - 8) / 8;
            EXPECT_EQ(text.substr(column, tree.titles[t].text.size()), Str(tree.titles[t].text));
        }
    }
    // Too small a buffer: cut, never written past.
    std::array<uint8_t, 4 + 5> small{};
    // Only 5 text bytes fit. The recorded length becomes 5 and the text is cut after "? Spi".
    MenuBarText(MenuTreeOf(Language::German), small);
    EXPECT_EQ(RecGet32(small.data(), 0), 5u);
    EXPECT_EQ(std::string(small.begin() + 4, small.end()), "? Spi");
}

// ---- Tracking ----------------------------------------------------------------------------------

struct Step {
    // Pointer position in screen pixels and whether the button is held at that moment.
    int32_t x, y;
    bool held;
};

// Each test builds a fresh fixture. Cases looped inside one test reuse the same menu, which must
// be closed again at the end of each case.
class Tracking : public ::testing::Test {
  protected:
    void SetUp() override {
        // Undo 3 and redo 0 fix the Spiel pull-down at 27 cells wide.
        CountTextsWrite(texts.history, HistorySide::Undo, 3);
        CountTextsWrite(texts.history, HistorySide::Redo, 0);
    }
    // Opens the menu of `language` with the pointer at (x, y) in the bar.
    void Open(Language language, int32_t x = 500, int32_t y = 5) {
        // At the bar with no button, the first track only sets the open mark and returns false, so
        // the event still reaches the windows.
        ASSERT_FALSE(menu.PointerTrack(x, y, false));  // the mark is set; the windows still hear
        ASSERT_TRUE(menu.OpenRequested());
        // Begin opens the requested menu on the given tree and texts. The steps after it are the
        // menu's.
        menu.Begin(MenuTreeOf(language), texts.State(language));
    }
    void Play(const std::vector<Step>& steps) {
        // Every step of a gesture must be claimed by the menu.
        for (const Step& s : steps)
            EXPECT_TRUE(menu.PointerTrack(s.x, s.y, s.held));
    }

    // Declared before menu, so it exists when the menu is built from it. Later changes to
    // screen.kind reach the menu, as the first tracking test relies on.
    OpenScreen screen;
    Texts texts;
    MenuTracking menu{screen};
};

TEST_F(Tracking, TheTitleBarSetsTheMarkOnlyOverTheTableWithNoButtonHeld) {
    // The bar covers rows 0 to 19, so row 20 sets no mark.
    EXPECT_FALSE(menu.PointerTrack(500, 20, false));  // row 20 is the table's
    EXPECT_FALSE(menu.OpenRequested());
    // A held button keeps the bar from setting the mark even inside it.
    EXPECT_FALSE(menu.PointerTrack(500, 19, true));  // dragging into the bar
    EXPECT_FALSE(menu.OpenRequested());
    // Only the table screen lets the bar set the mark.
    screen.kind = OpenScreenKind::Pause;
    EXPECT_FALSE(menu.PointerTrack(500, 0, false));
    EXPECT_FALSE(menu.OpenRequested());
    screen.kind = OpenScreenKind::Table;
    EXPECT_FALSE(menu.PointerTrack(500, 0, false));
    EXPECT_TRUE(menu.OpenRequested());
    // Marked and not yet run: the pointer is the menu's already.
    EXPECT_TRUE(menu.PointerTrack(500, 300, false));
    EXPECT_TRUE(menu.OpenRequested());
}

// Whole gestures from the opening to the closing of the menu: the command chosen, or none.
TEST_F(Tracking, GesturesChooseTheDeepestSelectedCommand) {
    // A named gesture in one language and the command that ChosenTake should hand out after it.
    struct Case {
        const char* name;
        Language language;
        std::vector<Step> steps;
        uint32_t command;
    };
    // German Variationen: pull-down x 72..152 (Klondike row 21, Spider row 37); the Spider flyout
    // at x 152..312 from y 37; its "Spider (2 Symbole)" (row 53) has its rules at x 312 from y 53.
    const std::vector<Case> cases = {
        {"Spiel, first entry",
         Language::German,
         {{30, 10, true}, {40, 29, true}, {40, 29, false}},
         kCommandUndo},
        {"Spiel, last entry",
         Language::German,
         {{30, 10, true}, {40, 21 + 8 * 16 + 3, true}, {40, 21 + 8 * 16 + 3, false}},
         kCommandQuit},
        {"rules line starts the variation",
         Language::German,
         {{100, 10, true},
          {80, 45, true},
          {200, 61, true},
          {400, 53 + 5 * 16 + 4, true},
          {400, 53 + 5 * 16 + 4, false}},
         kCommandVariationFirst + 2},
        {"the variation's own entry",
         Language::German,
         {{100, 10, true}, {80, 45, true}, {200, 61, false}},
         kCommandVariationFirst + 2},
        {"group entry",
         Language::German,
         {{100, 10, true}, {80, 29, true}, {80, 29, false}},
         kCommandNone},
        {"group entry after its flyout",
         Language::German,
         {{100, 10, true}, {80, 45, true}, {200, 61, true}, {80, 45, false}},
         kCommandNone},
        {"release outside every list",
         Language::German,
         {{30, 10, true}, {40, 29, true}, {900, 600, false}},
         kCommandNone},
        {"release on a title", Language::German, {{30, 10, true}, {30, 10, false}}, kCommandNone},
        {"release on the gap below a short list",
         Language::German,
         {{8, 10, true}, {20, 21 + 2 * 16 + 2, false}},
         kCommandNone},
        // English Options: pull-down at x 152 (8 entries, Language the last at row 133), 248 wide;
        // its flyout at x 400 from y 133: Deutsch, English.
        {"language flyout",
         Language::English,
         {{160, 10, true}, {200, 141, true}, {420, 156, true}, {420, 156, false}},
         kCommandEnglish},
        {"another title while held",
         Language::English,
         {{160, 10, true}, {30, 10, true}, {40, 29 + 16, true}, {40, 29 + 16, false}},
         kCommandRedo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.language);
        Play(c.steps);
        // After letting go, the menu is closed and no longer requested.
        EXPECT_FALSE(menu.OpenRequested());
        // ChosenTake hands the command out once and clears it.
        EXPECT_EQ(menu.ChosenTake(), c.command);
        EXPECT_EQ(menu.ChosenTake(), kCommandNone);  // taken once
        EXPECT_EQ(menu.Tree(), nullptr);
    }
}

TEST_F(Tracking, WithNoListOpenTheBarKeepsTheMenuUntilThePointerLeavesIt) {
    Open(Language::German);
    // With no button, moving along the bar only selects titles. x 100 lies in Variationen
    // (68..164), and y 19 is still the bar.
    Play({{30, 10, false}, {100, 19, false}});
    EXPECT_TRUE(menu.OpenRequested());
    EXPECT_EQ(menu.SelectedTitle(), 2);
    EXPECT_FALSE(menu.PulldownOpen());
    EXPECT_EQ(MenuPathText(menu), "Variationen");
    // Row 20 leaves the bar. With no list open, the menu closes and chooses nothing.
    Play({{100, 20, false}});
    EXPECT_FALSE(menu.OpenRequested());
    EXPECT_EQ(menu.ChosenTake(), kCommandNone);
}

TEST_F(Tracking, OpenListsAndTheirSelections) {
    Open(Language::German);
    Play({{100, 10, true}, {80, 45, true}, {200, 61, true}});
    // Three lists: the pull-down, the Spider flyout and the Spider2 rules.
    const MenuBoxes open = menu.Boxes();
    ASSERT_EQ(open.count, 3u);
    // A flyout starts at its parent's right edge (72 + 80 = 152) and at the top of its parent row
    // (y 37).
    EXPECT_EQ(open.boxes[1].x, 152);
    EXPECT_EQ(open.boxes[1].y, 37);
    EXPECT_EQ(open.boxes[2].x, 312);
    EXPECT_EQ(open.boxes[2].y, 53);
    EXPECT_EQ(MenuPathText(menu), "Variationen > Spider > Spider (2 Symbole)");
    const LinesView rules = RulesLines(Variation::Spider2, Language::German);
    std::string lines;
    for (size_t i = 0; i < rules.Count(); ++i)
        lines += (i > 0 ? " | " : "") + Str(rules.Line(i));
    // MenuOpenListText joins the deepest open list's lines with " | ".
    EXPECT_EQ(MenuOpenListText(menu), lines);
    // Back over the group: its flyout stays open, the variation flyout closes.
    Play({{80, 45, true}});
    EXPECT_EQ(menu.Boxes().count, 2u);
    EXPECT_EQ(MenuPathText(menu), "Variationen > Spider");
}

// ---- The look ----------------------------------------------------------------------------------

class Look : public ::testing::Test {
  protected:
    // Sets a known font and palette before drawing, so probes can tell glyph pixels, face, bevel
    // and background apart.
    void SetUp() override {
        glyphs_.fill(0xFF);  // every glyph a full block but the blank
        // Each glyph takes 16 bytes. The blank's 16 are cleared, so a space draws nothing.
        std::fill_n(glyphs_.begin() + ' ' * 16, 16, uint8_t{0});
        GfxFontSet(0, glyphs_.data());
        // Three bytes per palette index. Only 7, 8 and 15 get their own colours, and the rest stay
        // black, index 0 among them.
        palette_.fill(0);
        auto set = [&](uint32_t index, uint8_t r, uint8_t g, uint8_t b) {
            palette_[3 * index] = r;
            palette_[3 * index + 1] = g;
            palette_[3 * index + 2] = b;
        };
        set(7, 10, 11, 12);
        set(8, 5, 4, 3);
        set(15, 30, 29, 28);
        GfxStandardPaletteSet(palette_.data());
        // colour_ holds the pixel each index really draws as, taken through the same drawing path,
        // so the probes do not depend on how the palette is scaled.
        for (uint32_t index : {0u, 7u, 8u, 15u})
            colour_[index] = Reference(index);
        // Undo 3 fixes the Spiel pull-down at 27 cells.
        CountTextsWrite(texts_.history, HistorySide::Undo, 3);
    }
    // Clears the font and palette set in SetUp so they do not carry into other tests.
    void TearDown() override { GfxResourcesClear(); }

    // A palette index as a fill of its own makes it on a 24-bit picture.
    static uint32_t Reference(uint32_t index) {
        // A 1 × 1 picture with one palette fill; its only pixel is the index's drawn colour.
        Image one = ImageCreate(1, 1, 24, 0);
        std::array<uint8_t, 256> records{};
        DrawListWriter writer(records);
        writer.FillPalette(0, 0, 1, 1, index, nullptr);
        DrawList(records, one.View());
        return At(one, 0, 0);
    }
    // The screen under the menu: one colour that none of the menu's is.
    static constexpr uint32_t kUnder = 0x102030;
    // A full 1024 × 768 picture in kUnder, so any pixel the menu leaves untouched reads kUnder.
    static Image Under() {
        Image picture = ImageCreate(1024, 768, 24, 0);
        for (uint32_t y = 0; y < 768; ++y) {
            uint8_t* row = picture.View().Row(y);
            for (uint32_t x = 0; x < 1024; ++x) {
                // Bytes are stored low first, the order At reads them in.
                row[3 * x] = kUnder & 255;
                row[3 * x + 1] = kUnder >> 8 & 255;
                row[3 * x + 2] = kUnder >> 16;
            }
        }
        return picture;
    }
    static uint32_t At(const Image& picture, uint32_t x, uint32_t y) {
        const uint8_t* p = picture.View().Row(y) + 3 * x;
        // Rebuilds the pixel as 0xRRGGBB from the stored byte order, low byte first.
        return p[0] | p[1] << 8 | p[2] << 16;
    }
    static uint32_t Add(uint32_t a, uint32_t b) {
        // Adds per channel and clamps each at 255, so 0xF0 + 0x20 gives 0xFF in that channel. This
        // models a glyph added over the face.
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= std::min<uint32_t>(((a >> shift) & 255) + ((b >> shift) & 255), 255) << shift;
        return out;
    }

    // Font bytes kept alive for the whole test, since GfxFontSet is given their address.
    std::array<uint8_t, kFontBytes> glyphs_{};
    std::array<uint8_t, 768> palette_{};
    // Drawn pixel per palette index, filled for 0, 7, 8 and 15 only.
    std::array<uint32_t, 16> colour_{};
    Texts texts_;
};

TEST_F(Look, OpenListWithSelectedEntry) {
    OpenScreen screen;
    MenuTracking menu(screen);
    menu.PointerTrack(500, 5, false);
    menu.Begin(MenuTreeOf(Language::German), texts_.State(Language::German));
    // "Spiel" held, entry 2 ("automatisches Ende") selected.
    menu.PointerTrack(30, 10, true);
    // y = 21 + 32 + 4 = 57 lies in row 2 (53..68), "automatisches Ende".
    menu.PointerTrack(40, 21 + 2 * 16 + 4, true);
    // Build turns the tracking state into draw records. Returning false would mean nothing could
    // be drawn.
    auto drawing = std::make_unique<MenuDrawing>();
    ASSERT_TRUE(drawing->Build(menu));
    Image screenPicture = Under();
    DrawList(drawing->List(), screenPicture.View());

    // The Spiel box with undo 3: 27 cells wide, 10 rows high.
    const int32_t x = 24, y = 21, w = 27 * 8, h = 10 * 16;
    struct Probe {
        const char* what;
        uint32_t px, py, rgb;
    };
    const uint32_t face = colour_[7], light = colour_[15], dark = colour_[8];
    // A held title looks sunken: dark on top, light at the bottom and right. The box has light top
    // and left, dark bottom and right, and a black line just outside. Text starts one cell in. The
    // selected row is drawn inverted, with glyphs left as face and a band lit to the right edge.
    const std::vector<Probe> probes = {
        {"title bevel, sunken: top", 21, 1, dark},
        {"title bevel, sunken: bottom", 30, 18, light},
        {"title bevel, sunken: right", 20 + 48 - 1, 10, light},
        {"box top", x + 50, y, light},
        {"box left", x, y + 50, light},
        {"box bottom", x + 50, y + h - 1, dark},
        {"box right", x + w - 1, y + 50, dark},
        {"black line outside the bottom", x + 50, y + h, colour_[0]},
        {"black line outside the right", x + w, y + 50, colour_[0]},
        {"face beside an entry", x + 3, y + 5, face},
        {"an entry's glyph adds colour 7", x + 8 + 2, y + 5, Add(face, face)},
        {"an entry's blank cell adds nothing", x + 8 + 3 * 8 + 2, y + 16 + 5, face},
        {"the selected entry's glyph adds nothing", x + 8 + 2, y + 32 + 5, face},
        {"the selected entry's band reaches past its text", x + w - 8 - 2, y + 32 + 5,
         Add(face, face)},
        {"past the box", x + w + 5, y + 50, kUnder},
        {"the bar right of the title", 200, 10, kUnder},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(screenPicture, p.px, p.py), p.rgb) << p.what;
}

TEST_F(Look, SeparatorAndRaisedTitle) {
    OpenScreen screen;
    MenuTracking menu(screen);
    menu.PointerTrack(500, 5, false);
    menu.Begin(MenuTreeOf(Language::English), texts_.State(Language::English));
    // No button: Game is selected and its list stays closed.
    menu.PointerTrack(30, 10, false);  // "Game" selected, closed
    auto drawing = std::make_unique<MenuDrawing>();
    ASSERT_TRUE(drawing->Build(menu));
    Image closed = Under();
    DrawList(drawing->List(), closed.View());
    EXPECT_EQ(At(closed, 25, 1), colour_[15]);  // raised: light on top
    EXPECT_EQ(At(closed, 25, 18), colour_[8]);  // dark at the bottom
    EXPECT_EQ(At(closed, 30, 30), kUnder);      // no list drawn

    // The Klondike rules: line 8 (index 7) is empty, a separator 8 pixels below its top.
    menu.PointerTrack(70, 10, true);
    // English Variations is at x 64..144. y 29 is row 0, Klondike. Its flyout starts at x 144, y
    // 21, so (150, 29) is its row 0, the Klondike variation.
    menu.PointerTrack(70, 29, true);   // Klondike group
    menu.PointerTrack(150, 29, true);  // Klondike variation
    const MenuBoxes open = menu.Boxes();
    ASSERT_EQ(open.count, 3u);
    const MenuBox& rules = open.boxes[2];
    ASSERT_TRUE(drawing->Build(menu));
    Image shown = Under();
    DrawList(drawing->List(), shown.View());
    // Top pixel row of rules line index 7, the empty one.
    const uint32_t top = static_cast<uint32_t>(rules.y + 7 * 16);
    // The separator is one dark row 8 below the line's top, with face just above and below it.
    EXPECT_EQ(At(shown, rules.x + 40, top + 8), colour_[8]);
    EXPECT_EQ(At(shown, rules.x + 40, top + 7), colour_[7]);
    EXPECT_EQ(At(shown, rules.x + 40, top + 9), colour_[7]);

    // Under the pointer the separator is not selected: it keeps its line, no band is drawn, and
    // letting go there chooses nothing, though the variation's entry carries a command.
    menu.PointerTrack(rules.x + 40, static_cast<int32_t>(top) + 4, true);
    // An empty line is never selected, so the third list has no selected entry (−1).
    EXPECT_EQ(menu.SelectedEntry(2), -1);
    // Hovering the separator keeps the rules list open.
    EXPECT_EQ(menu.Boxes().count, 3u);
    ASSERT_TRUE(drawing->Build(menu));
    Image hovered = Under();
    DrawList(drawing->List(), hovered.View());
    EXPECT_EQ(At(hovered, rules.x + 40, top + 8), colour_[8]);
    EXPECT_EQ(At(hovered, rules.x + 40, top + 4), colour_[7]);
    menu.PointerTrack(rules.x + 40, static_cast<int32_t>(top) + 4, false);
    EXPECT_FALSE(menu.OpenRequested());
    // Letting go on the separator chooses nothing, even though its line carries the variation's
    // command.
    EXPECT_EQ(menu.ChosenTake(), 0u);
}

// The theme's picture is tiled over the lists; one so small that its tiles would crowd out the
// entries gives way to colour 7.
TEST_F(Look, ThemePictureTilesTheLists) {
    OpenScreen screen;
    MenuTracking menu(screen);
    menu.PointerTrack(500, 5, false);
    menu.Begin(MenuTreeOf(Language::German), texts_.State(Language::German));
    // x 30, held, opens Spiel, whose box starts at (24, 21).
    menu.PointerTrack(30, 10, true);  // "Spiel": the box at (24, 21), 216 x 96
    constexpr uint32_t kPicture = 0x336699;
    struct Case {
        uint16_t w, h;
        uint32_t expected;
    };
    // A 100 × 40 picture is used as is. An 8 × 8 one falls back to colour 7, which the expected
    // value 0 marks.
    for (const Case& c : {Case{100, 40, kPicture}, Case{8, 8, 0}}) {
        SCOPED_TRACE(c.w);
        Image picture = ImageCreate(c.w, c.h, 24, 0);
        for (uint32_t y = 0; y < c.h; ++y) {
            for (uint32_t x = 0; x < c.w; ++x) {
                uint8_t* p = picture.View().Row(y) + 3 * x;
                p[0] = kPicture & 255;
                p[1] = kPicture >> 8 & 255;
                p[2] = kPicture >> 16;
            }
        }
        auto drawing = std::make_unique<MenuDrawing>();
        // Build takes the picture to tile the lists with.
        ASSERT_TRUE(drawing->Build(menu, picture.View()));
        Image shown = Under();
        DrawList(drawing->List(), shown.View());
        // The background either case should show: the picture's colour, or colour 7 on fallback.
        const uint32_t under = c.expected != 0 ? c.expected : colour_[7];
        EXPECT_EQ(At(shown, 24 + 3, 21 + 5), under);                    // left of the first entry
        EXPECT_EQ(At(shown, 24 + 216 - 3, 21 + 90), under);             // the last tile's corner
        // A glyph is added over the tile, so it reads tile plus colour 7, clamped.
        EXPECT_EQ(At(shown, 24 + 10, 21 + 5), Add(under, colour_[7]));  // a glyph adds 7
        // The bevel is drawn after the tiles and covers them.
        EXPECT_EQ(At(shown, 24, 21 + 50), colour_[15]);                 // the bevel over the tiles
    }
}

}  // namespace
}  // namespace dh
