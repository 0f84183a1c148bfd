// The files of our own beside the settings: the statistics and the saved game. Their bytes are
// exact, a damaged file is refused as a whole, and a save killed at any moment leaves the old file
// or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/game_snapshot.h"
#include "game/ui/settings/saved_game.h"
#include "game/ui/settings/statistics.h"
#include "platform/memory.h"
#include "tests/file_bytes.h"

namespace dh {
namespace {

// Reads the saved file back after each killed child.
std::vector<uint8_t> GameFileBytes(const std::filesystem::path& file) {
    return test::FileBytes(file);
}

// A folder of its own under /tmp for each test, made unique by mkdtemp and removed whole, with its
// contents, when the object goes. It cannot be copied, so only one object ever removes the folder.
class GameFilesDir {
  public:
    GameFilesDir() {
        char pattern[] = "/tmp/deckhaven-files-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path_ = pattern;
    }
    ~GameFilesDir() { std::filesystem::remove_all(path_); }
    GameFilesDir(const GameFilesDir&) = delete;
    GameFilesDir& operator=(const GameFilesDir&) = delete;
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// ---- Statistics ------------------------------------------------------------------------------

TEST(StatisticsFile, WinsLossesAndStreaksAddUp) {
    Statistics s;
    // Won, won, lost, won: 4 played, 3 won, a streak of 1 after the loss, a longest streak of 2,
    // the shortest time of 200, the best score of 1000, and a total time of 300 + 200 + 400 = 900
    // over the won games.
    StatisticsGameWon(s, Variation::Spider1, 300, 900);
    StatisticsGameWon(s, Variation::Spider1, 200, 700);
    StatisticsGameLost(s, Variation::Spider1);
    StatisticsGameWon(s, Variation::Spider1, 400, 1000);
    const VariationStatistics& v = s.Of(Variation::Spider1);
    EXPECT_EQ(v, (VariationStatistics{.played = 4,
                                      .won = 3,
                                      .streak = 1,
                                      .longestStreak = 2,
                                      .bestSeconds = 200,
                                      .bestScore = 1000,
                                      .winSeconds = 900}));
    // A variation that was never played stays at the default figures.
    EXPECT_EQ(s.Of(Variation::Klondike), VariationStatistics{});
}

TEST(StatisticsFile, BytesAreExactAndDamageIsRefused) {
    Statistics s;
    StatisticsGameWon(s, Variation::Klondike, 95, 0x01020304);
    StatisticsGameLost(s, Variation::WillOTheWisp);
    const auto bytes = StatisticsEncode(s);
    // 300 bytes: an 8-byte head, nine 32-byte records and a 4-byte sum.
    ASSERT_EQ(bytes.size(), 300u);
    // Magic, version 1, nine variations; Klondike's record; the sum at the end.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{'D', 'H', 'S', 'T', 1, 0, 9, 0}));
    // Klondike's record: played, won, streak and longest streak at 1 each, time 95, score
    // 0x01020304 low byte first, total time 95, and four zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 40),
              (std::vector<uint8_t>{1,  0, 0, 0, 1, 0, 0, 0, 1,  0, 0, 0, 1, 0, 0, 0,
                                    95, 0, 0, 0, 4, 3, 2, 1, 95, 0, 0, 0, 0, 0, 0, 0}));
    uint32_t sum = 0;
    for (size_t i = 0; i < 296; ++i)
        sum += bytes[i];
    // The sum is every byte before it, added as a 32-bit value and stored low byte first.
    EXPECT_EQ(bytes[296] | bytes[297] << 8 | bytes[298] << 16 | uint32_t{bytes[299]} << 24, sum);
    EXPECT_EQ(StatisticsDecode(bytes), s);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const std::vector<Damage> damages = {
        {"one byte changed", [](std::vector<uint8_t>& b) { b[20] ^= 0x10; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(299); }},
        {"a byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"another version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"more won than played, summed anew",
         [](std::vector<uint8_t>& b) {
             // Won is set to 5 against 1 played, and the sum is rebuilt, so only a check of the
             // figures themselves can refuse this file.
             b[12] = 5;  // Klondike's won
             uint32_t total = 0;
             for (size_t i = 0; i < 296; ++i)
                 total += b[i];
             for (size_t i = 0; i < 4; ++i)
                 b[296 + i] = static_cast<uint8_t>(total >> (8 * i));
         }},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.end());
        d.apply(damaged);
        EXPECT_FALSE(StatisticsDecode(damaged).has_value()) << d.what;
    }
}

TEST(StatisticsFile, AMissingOrDamagedFileGivesFreshFigures) {
    const GameFilesDir dir;
    const std::string name = dir.File("Deckhaven.sts");
    // A file that does not exist yet loads as fresh figures, not as a failure.
    EXPECT_EQ(StatisticsLoad(name.c_str()), Statistics{});
    Statistics s;
    StatisticsGameWon(s, Variation::Spider2, 10, 20);
    ASSERT_TRUE(StatisticsSave(s, name.c_str()));
    EXPECT_EQ(StatisticsLoad(name.c_str()), s);
    // The save leaves no ".tmp" file behind it.
    EXPECT_FALSE(std::filesystem::exists(name + ".tmp"));
    // Bytes that do not decode also give fresh figures.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << "garbage";
    EXPECT_EQ(StatisticsLoad(name.c_str()), Statistics{});
}

// ---- Saved game ------------------------------------------------------------------------------

GameSnapshot SomeSnapshot(uint32_t records) {
    GameSnapshot s;
    s.variation = Variation::BlackWidow;
    s.dealNumber = 0xA1B2C3D4;
    s.score = 123;
    s.seconds = 456;
    s.penaltyCountdown = 7;
    for (uint32_t i = 0; i < records; ++i)
        s.undo.push_back(HistoryRecord{i, i + 1, i * 10, static_cast<uint8_t>(1 + i % 3)});
    s.redo.push_back(HistoryRecord{0x0102, 0x0304, 9, kKindRowDealt});
    return s;
}

TEST(SavedGameFile, BytesAreExactAndDamageIsRefused) {
    const GameSnapshot snapshot = SomeSnapshot(2);
    const std::vector<uint8_t> bytes = SavedGameEncode(snapshot);
    // A 32-byte head, two undo records and one redo record of 13 bytes each, and a 4-byte sum.
    ASSERT_EQ(bytes.size(), 32u + 3 * 13 + 4);
    // Magic, version 1, the variation as stored (4 here), the deal number low byte first, score
    // 123, seconds 456 (200 + 1 × 256), the countdown 7, then 2 undo records and 1 redo record.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 32),
              (std::vector<uint8_t>{'D',  'H', 'S', 'G', 1, 0,   4, 0, 0xD4, 0xC3, 0xB2,
                                    0xA1, 123, 0,   0,   0, 200, 1, 0, 0,    7,    0,
                                    0,    0,   2,   0,   0, 0,   1, 0, 0,    0}));
    // The redo record, last before the sum.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 58, bytes.begin() + 71),
              (std::vector<uint8_t>{0x02, 0x01, 0, 0, 0x04, 0x03, 0, 0, 9, 0, 0, 0, 0xFD}));
    EXPECT_EQ(SavedGameDecode(bytes), snapshot);

    const std::vector<std::pair<const char*, size_t>> flips = {{"magic", 0},
                                                               {"version", 4},
                                                               {"variation", 6},
                                                               {"deal", 9},
                                                               {"undo count", 24},
                                                               {"a record", 40},
                                                               {"the sum", bytes.size() - 1}};
    for (const auto& [what, at] : flips) {
        std::vector<uint8_t> damaged = bytes;
        // Each flipped byte must be refused, whether by a field check or by the sum.
        damaged[at] ^= 0x40;
        EXPECT_FALSE(SavedGameDecode(damaged).has_value()) << what;
    }
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(SavedGameDecode(shorter).has_value());
}

// The save is a rename of a whole temporary file: a child saving two games in turn, killed
// with SIGKILL at random moments, leaves one of the two whole every time.
TEST(SavedGameFile, AKilledSaveLeavesTheOldOrTheNewGame) {
    // Each record list is thousands of entries long, so one save takes long enough for a kill to
    // land while it is writing.
    const GameFilesDir dir;
    const std::string name = dir.File("Deckhaven.sav");
    const GameSnapshot first = SomeSnapshot(3000), second = SomeSnapshot(5000);
    ASSERT_TRUE(SavedGameSave(first, name.c_str()));
    // A fixed seed makes the forty pauses the same on every run.
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates the two games without end; only the kill stops it.
            for (uint32_t n = 0;; ++n)
                SavedGameSave(n % 2 == 0 ? second : first, name.c_str());
        }
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child is reaped before the file is read, so nothing is still writing it.
        waitpid(child, &status, 0);
        const std::optional<GameSnapshot> left = SavedGameDecode(GameFileBytes(name));
        ASSERT_TRUE(left.has_value()) << "round " << round;
        // The file must decode whole and equal one of the two games, never a mix of the two or a
        // cut-off write.
        ASSERT_TRUE(*left == first || *left == second) << "round " << round;
    }
}

}  // namespace
}  // namespace dh
