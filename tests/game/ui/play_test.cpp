// Play through the headless driver, as a player meets it, with the screen read back from the
// driver's screenshots where the fault was one of the picture: the lifted cards keep the place the
// pointer took on them, the New game button and a victory reached through the Finish button leave
// the new game's clock standing, the pointer the logo placed is drawn once and where it is, the
// title bar shows the points of the move that opened the victory box, the game buttons do what
// they say (New game refused while the automatic end is offered), and a stored name with control
// bytes keeps its line in the highscore list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/settings/settings.h"
#include "tests/game/ui/driver_folder.h"

namespace dh {
namespace {

// The screen positions of game buttons on the Klondike table (the middle of each picture).
struct ScreenPoint {
    int x, y;
};
constexpr ScreenPoint kFinishButton{54, 411};
constexpr ScreenPoint kNewGameButton{54, 491};
constexpr ScreenPoint kExitButton{54, 651};
constexpr ScreenPoint kSetNextButton{969, 251};
constexpr ScreenPoint kSetPreviousButton{969, 331};

std::string Click(ScreenPoint p) {
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

class PlayTest : public test::DriverFolder {
  protected:
    // A new player's settings with zooming switched off, so that lifted cards keep their size.
    void SettingsWithoutZoom() {
        SettingsBlock block;
        block.ZoomSet(false);
        ASSERT_TRUE(SettingsSave(block, 12345, SettingsPath().c_str()));
    }

    // Klondike, seed 2, played up to its last card: only the king of hearts is left on the work
    // piles, and the automatic end is offered.
    static std::string AutoEndOffered() {
        return ScriptBefore("klondike_win.txt", "# the last card to the targets");
    }
};

// The ace of clubs of seed 1 lies at the top of the second work pile, its top-left corner at
// screen (238, 249). Pressed 60 pixels right of and 80 below that corner and carried 300 right and
// 200 down, the card must lie at (538, 449): the same 60 x 80 pixels above and left of the pointer
// as on the table. A card drawn with its corner at the pointer shows felt and other cards there.
TEST_F(PlayTest, ALiftedCardKeepsThePlaceThePointerTookOnIt) {
    SettingsWithoutZoom();
    DriverRun(
        "seed 1\nkey Enter\nmove 700 600\nwait 100\nshot rest.bmp\n"
        "move 298 329\ndown\nmove 448 429\nmove 598 529\nwait 100\nshot lifted.bmp\nup\n");
    const test::Shot rest = ShotOf("rest.bmp");
    const test::Shot lifted = ShotOf("lifted.bmp");
    ASSERT_TRUE(rest.Loaded() && lifted.Loaded());
    EXPECT_FALSE(rest.BlockSame(238, 249, lifted, 238, 249, 60, 80)) << "the card was not lifted";
    EXPECT_TRUE(rest.BlockSame(238, 249, lifted, 538, 449, 60, 80))
        << "the lifted card is not at the pointer plus the offset of the press";
}

// The clock of a new game starts with the first press on its table; the press on the New game
// button that dealt it is not that press.
TEST_F(PlayTest, TheNewGameButtonLeavesTheClockOfItsGameStanding) {
    const std::string out =
        DriverRun("seed 1\nkey Enter\nclick 600 650\nwait 2100\nstate seconds\n" +
                  Click(kNewGameButton) + "wait 5000\nstate seconds undo\n");
    const std::vector<std::string> seconds = Printed(out, "seconds: ");
    ASSERT_EQ(seconds.size(), 2u) << out;
    EXPECT_NE(seconds[0], "0") << "the first game's clock did not run";
    EXPECT_EQ(seconds[1], "0") << "the press on New game started the new game's clock";
}

// While the automatic end is offered the New game button does nothing; the Finish button then
// ends the game, the victory box takes a name, and the new game's clock stands until a press on
// its table. Only the lines the test looks at are printed.
TEST_F(PlayTest, NewGameIsRefusedWhileTheEndIsOfferedAndTheFinishButtonWins) {
    const std::string out =
        DriverRun(AutoEndOffered() + "state work undo status\n" + Click(kNewGameButton) +
                  "state work undo status\n" + Click(kFinishButton) +
                  "state screen score\nkey k\nkey i\nkey m\nkey Enter\nwait 5000\n"
                  "state screen seconds undo\n");
    // The script's own states before the end print these fields too: the last ones count.
    const auto last = [&out](const std::string& prefix, size_t n) {
        const std::vector<std::string> all = Printed(out, prefix);
        EXPECT_GE(all.size(), n) << out;
        return std::vector<std::string>(
            all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
    };
    const std::vector<std::string> undo = last("undo: ", 3);
    const std::vector<std::string> work4 = last("work4:", 2);
    const std::vector<std::string> status = last("status: ", 2);
    const std::vector<std::string> screens = last("screen: ", 2);
    const std::vector<std::string> score = last("score: ", 1);
    const std::vector<std::string> seconds = last("seconds: ", 1);
    ASSERT_TRUE(undo.size() == 3 && work4.size() == 2 && status.size() == 2 &&
                screens.size() == 2 && score.size() == 1 && seconds.size() == 1);
    EXPECT_NE(status[0].find("(Automatisches Beenden"), std::string::npos) << status[0];
    EXPECT_EQ(work4[0], " +KH");
    EXPECT_EQ(work4[1], work4[0]) << "New game dealt while the automatic end was offered";
    EXPECT_EQ(undo[1], undo[0]);
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(screens[0], "dialog victory") << "the Finish button did not win the game";
    EXPECT_EQ(score[0], "393");
    EXPECT_EQ(screens[1], "table");
    EXPECT_EQ(undo[2], "0");
    EXPECT_EQ(seconds[0], "0")
        << "the press on the Finish button started the clock of the game dealt after the victory";
}

// The winning drag opens the victory box before the table shows another frame: the title bar
// over the box must show the points of that move, as the game holds them.
TEST_F(PlayTest, TheTitleBarOverTheVictoryBoxShowsTheWinningMove) {
    const std::string out = DriverRun(ScriptBefore("klondike_win.txt", "# the victory box") +
                                      "state screen score status title\n");
    const std::vector<std::string> screens = Printed(out, "screen: ");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "dialog victory");
    const std::vector<std::string> status = Printed(out, "status: ");
    const std::vector<std::string> title = Printed(out, "title: ");
    ASSERT_FALSE(status.empty());
    ASSERT_EQ(title.size(), 1u) << out;
    EXPECT_NE(status.back().find("393"), std::string::npos) << status.back();
    EXPECT_EQ(title.back(), status.back());
}

// The logo puts the pointer in the middle of the screen. Right after it the table must show one
// pointer there, exactly as after the mouse has left and come back to the same place; a second
// pointer record drawn at the window's corner would differ.
TEST_F(PlayTest, AfterTheLogoThePointerIsDrawnOnceWhereTheLogoPutIt) {
    DriverRun(
        "seed 1\nkey Enter\nwait 100\nshot first.bmp\nmove 700 600\nmove 512 384\nwait 100\n"
        "shot moved.bmp\n");
    const test::Shot first = ShotOf("first.bmp");
    const test::Shot moved = ShotOf("moved.bmp");
    ASSERT_TRUE(first.Loaded() && moved.Loaded());
    EXPECT_TRUE(first.BlockSame(0, 0, moved, 0, 0, first.width, 60))
        << "something is drawn at the top-left corner that the pointer did not leave";
    EXPECT_EQ(first.rgb, moved.rgb);
}

// The set buttons step through the card sets and back; the Exit button ends the game at once.
TEST_F(PlayTest, TheCardSetButtonsStepAndTheExitButtonEnds) {
    const std::string out =
        DriverRun("seed 1\nkey Enter\nstate cardset\n" + Click(kSetNextButton) + "state cardset\n" +
                  Click(kSetPreviousButton) + "state cardset\n" + Click(kExitButton) + "state\n");
    const std::vector<std::string> sets = Printed(out, "cardset: ");
    ASSERT_EQ(sets.size(), 3u) << out;
    EXPECT_EQ(sets[0].rfind("(1-", 0), 0u) << sets[0];
    EXPECT_EQ(sets[1].rfind("(2-", 0), 0u) << sets[1];
    EXPECT_EQ(sets[2], sets[0]);
    EXPECT_EQ(Printed(out, "ended before line ").size(), 1u) << out;
    EXPECT_TRUE(Printed(out, "screen: ").empty()) << "the game went on after the Exit button";
}

// A damaged settings file with a carriage return in a name: the list box shows it as a blank, so
// the box looks exactly like the one of a file with a blank in its place.
TEST_F(PlayTest, AControlByteInAStoredNameShowsAsABlank) {
    const auto listShot = [this](const std::string& name, const char* shot) {
        SettingsBlock block;
        ASSERT_TRUE(block.HighscoreNameSet(
            Variation::Klondike, 1,
            std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size())));
        ASSERT_TRUE(SettingsSave(block, 12345, SettingsPath().c_str()));
        // Spiel > Highscores anzeigen.
        const std::string out =
            DriverRun(std::string("seed 3\nkey Enter\nmove 30 10\ndown\n") +
                      "move 40 125\nup\nwait 100\nstate screen\nshot " + shot + "\n");
        EXPECT_EQ(Printed(out, "screen: "), std::vector<std::string>{"dialog highscores"}) << out;
    };
    listShot("Ab\rCd", "damaged.bmp");
    // Not "blank.bmp": the archive holds a picture of that name, which a file may not replace.
    listShot("Ab Cd", "spaced.bmp");
    const test::Shot damaged = ShotOf("damaged.bmp");
    const test::Shot spaced = ShotOf("spaced.bmp");
    ASSERT_TRUE(damaged.Loaded() && spaced.Loaded());
    EXPECT_EQ(damaged.rgb, spaced.rgb);
}

}  // namespace
}  // namespace dh
