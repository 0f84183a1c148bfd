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

namespace dh {
namespace {

constexpr uint32_t kWinScore = 393;

class VictoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/deckhaven-victory-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // An installed copy: its short settings file (the program would install itself without
        // one) and the card sets.
        const std::filesystem::path staged(DECKHAVEN_ASSET_OUT_DIR);
        std::filesystem::copy_file(staged / "Duzodazev.CFG", folder_ / "Duzodazev.CFG");
        std::filesystem::create_directory_symlink(staged / "CARDS", folder_ / "CARDS");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string ScriptRead(const char* name) {
        std::ifstream in(std::filesystem::path(DECKHAVEN_SCRIPTS_DIR) / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // seed 2 and the moves that win it, up to the victory box (the script's own answer to the box
    // is left out).
    static std::string WinScript() {
        const std::string whole = ScriptRead("klondike_win.txt");
        const size_t answer = whole.find("# the victory box");
        EXPECT_NE(answer, std::string::npos);
        return whole.substr(0, answer);
    }

    static std::string Typed(const std::string& letters) {
        std::string keys;
        for (const char c : letters)
            keys += std::string("key ") + c + "\n";
        return keys;
    }

    // Runs the driver on `script` in the folder; its standard output.
    std::string DriverRun(const std::string& script) {
        const std::filesystem::path file = folder_ / "script.txt";
        std::ofstream(file, std::ios::binary) << script;
        const std::string command =
            "cd '" + folder_.string() + "' && '" DECKHAVEN_HEADLESS "' script.txt 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (pipe == nullptr) return {};
        std::string out;
        std::array<char, 4096> buffer{};
        size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), got);
        EXPECT_EQ(pclose(pipe), 0) << out;
        return out;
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

    std::string SettingsPath() const { return (folder_ / kSettingsFileName).string(); }

    std::vector<uint8_t> SettingsBytes() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string NameOf(const SettingsBlock& block, uint32_t place) {
        const std::span<const uint8_t> name = block.HighscoreName(Variation::Klondike, place);
        return {name.begin(), name.end()};
    }

    std::filesystem::path folder_;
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
