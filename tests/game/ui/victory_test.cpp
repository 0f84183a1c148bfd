// The victory box and the highscore lists through the headless driver, as a player meets them: a
// scripted win of Klondike (seed 2, 393 points at the last card), a name typed on the box, the
// list printed by the driver's `highscores` command and the settings file read back after the
// driver ends. Every run plays in a scratch folder of its own with the card sets linked in, since
// a win writes the settings file there; a prepared settings file sets the list the win meets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/ui/settings/settings.h"
#include "tests/game/ui/driver_folder.h"

namespace dh {
namespace {

constexpr uint32_t kWinScore = 393;

class VictoryTest : public test::DriverFolder {
  protected:
    // seed 2 and the moves that win it, up to the victory box (the script's own answer to the box
    // is left out).
    static std::string WinScript() { return ScriptBefore("klondike_win.txt", "# the victory box"); }

    static std::string Typed(const std::string& letters) {
        std::string keys;
        for (const char c : letters)
            keys += std::string("key ") + c + "\n";
        return keys;
    }

    // The lines of the last `highscores` command: "place name score", best first.
    static std::vector<std::string> ListPrinted(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        static const std::regex kEntry("^(10|[1-9]) .* [0-9]+$");
        for (std::string line; std::getline(in, line);) {
            if (std::regex_match(line, kEntry)) lines.push_back(line);
        }
        if (lines.size() > 10) lines.erase(lines.begin(), lines.end() - 10);
        return lines;
    }

    // The `screen:` lines in the order the script printed them.
    static std::vector<std::string> ScreensPrinted(const std::string& out) {
        std::vector<std::string> screens;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("screen: ", 0) == 0) screens.push_back(line.substr(8));
        }
        return screens;
    }

    // A settings file whose Klondike list holds `scores` under the names "p1" to "p10".
    void SettingsPrepare(const std::array<uint32_t, kHighscorePlaces>& scores) {
        SettingsBlock block;
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            const std::string name = "p" + std::to_string(place + 1);
            block.HighscoreNameSet(
                Variation::Klondike, place,
                std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
            block.HighscoreScoreSet(Variation::Klondike, place, scores[place]);
        }
        ASSERT_TRUE(SettingsSave(block, 12345, SettingsPath().c_str()));
    }

    static std::string NameOf(const SettingsBlock& block, uint32_t place) {
        const std::span<const uint8_t> name = block.HighscoreName(Variation::Klondike, place);
        return {name.begin(), name.end()};
    }
};

// 393 ties place 3 of the prepared list: the new entry goes below it, to place 4; places 4 to 9
// move down and place 10 falls off. The list is saved at once and is the same after a restart.
TEST_F(VictoryTest, AQualifyingWinIsEnteredBelowAnEqualScoreSavedAndKeptOverARestart) {
    SettingsPrepare({1000, 800, 393, 300, 200, 100, 50, 40, 30, 20});
    const std::string out =
        DriverRun(WinScript() + Typed("alice") + "key Enter\nstate\nhighscores 0\n");
    const std::vector<std::string> screens = ScreensPrinted(out);
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[screens.size() - 2], "dialog victory");
    EXPECT_EQ(screens.back(), "table");
    const std::vector<std::string> expected = {"1 p1 1000", "2 p2 800", "3 p3 393", "4 alice 393",
                                               "5 p4 300",  "6 p5 200", "7 p6 100", "8 p7 50",
                                               "9 p8 40",   "10 p9 30"};
    EXPECT_EQ(ListPrinted(out), expected);

    SettingsBlock saved;
    ASSERT_TRUE(SettingsLoad(saved, SettingsPath().c_str()));
    EXPECT_EQ(NameOf(saved, 3), "alice");
    EXPECT_EQ(saved.HighscoreScore(Variation::Klondike, 3), kWinScore);

    const std::string again = DriverRun("seed 9\nkey Enter\nhighscores 0\n");
    EXPECT_EQ(ListPrinted(again), expected);
}

// Equal to place 10 is not enough: the box shows the plain congratulation, which any key closes,
// and neither the list nor the file changes.
TEST_F(VictoryTest, AWinEqualToPlaceTenEntersNothing) {
    SettingsPrepare({1000, 900, 800, 700, 600, 500, 450, 420, 400, kWinScore});
    const std::vector<uint8_t> before = SettingsBytes();
    const std::string out = DriverRun(WinScript() + "key x\nstate\nhighscores 0\n");
    const std::vector<std::string> screens = ScreensPrinted(out);
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[screens.size() - 2], "dialog victory");
    EXPECT_EQ(screens.back(), "table") << "a key did not close the box";
    const std::vector<std::string> list = ListPrinted(out);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[9], "10 p10 393");
    EXPECT_EQ(SettingsBytes(), before);
}

// The second win of a run offers the first name again with the cursor on its first letter: one
// letter typed overwrites it, Enter takes the rest.
TEST_F(VictoryTest, TheNameIsOfferedAgainAtTheNextWin) {
    const std::string out = DriverRun(WinScript() + Typed("alice") + "key Enter\n" +
                                      ScriptRead("klondike_win_next.txt") +
                                      "state\nkey b\nkey Enter\nstate\nhighscores 0\n");
    const std::vector<std::string> screens = ScreensPrinted(out);
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[screens.size() - 2], "dialog victory") << "the second game was not won";
    const std::vector<std::string> list = ListPrinted(out);
    ASSERT_EQ(list.size(), 10u);
    const auto listed = [&list](const std::string& name) {
        return std::any_of(list.begin(), list.begin() + 2, [&name](const std::string& line) {
            return line.find(" " + name + " ") != std::string::npos;
        });
    };
    EXPECT_TRUE(listed("alice")) << list[0] << " / " << list[1];
    EXPECT_TRUE(listed("blice")) << list[0] << " / " << list[1];
}

// The field takes 20 characters; more are not taken. All 20 are listed and stored without a
// terminator.
TEST_F(VictoryTest, ATwentyCharacterNameIsKeptWhole) {
    const std::string out =
        DriverRun(WinScript() + Typed("abcdefghijklmnopqrstuv") + "key Enter\nhighscores 0\n");
    const std::vector<std::string> list = ListPrinted(out);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], "1 abcdefghijklmnopqrst 393");
    SettingsBlock saved;
    ASSERT_TRUE(SettingsLoad(saved, SettingsPath().c_str()));
    EXPECT_EQ(NameOf(saved, 0), "abcdefghijklmnopqrst");
}

}  // namespace
}  // namespace dh
