// The settings file: field round trips, the stored bytes read back by a decoder of the test's own,
// short and long files, saves that fail part of the way, and the scrambling seed.
#include "game/ui/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

constexpr const char* kFile = kSettingsFileName;
constexpr const char* kTemporary = "Duzodazev.CFG.tmp";

std::vector<uint8_t> Text(std::string_view text) {
    return {text.begin(), text.end()};
}

// ---- A second reading of the format, written from its description alone ----------------------

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = value << 8 | bytes[at + i];
    return value;
}

std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Byte i from 18 on was stored plus k, where k is the upper half of s' x 255 and s' the generator
// step (s x 1402680069 + 136058, 32 bits) from the four stored bytes before it.
std::vector<uint8_t> Unscramble(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> plain = file;
    for (size_t i = 18; i < file.size(); ++i) {
        const uint32_t next = Le32(file, i - 4) * 1402680069u + 136058u;
        const auto key = static_cast<uint8_t>((static_cast<uint64_t>(next) * 255u) >> 32);
        plain[i] = static_cast<uint8_t>(file[i] - key);
    }
    return plain;
}

size_t NameAt(uint32_t variation, uint32_t place) {
    return 18 + variation * 240 + place * 20;
}
size_t ScoreAt(uint32_t variation, uint32_t place) {
    return 18 + variation * 240 + 200 + place * 4;
}

// What a place's name should be in the test's block: distinct in every list and place, with the
// full 20 bytes at one place of each list and code page 437 letters beyond ASCII.
std::vector<uint8_t> PlaceName(uint32_t variation, uint32_t place) {
    if (place == 4) return std::vector<uint8_t>(20, static_cast<uint8_t>('A' + variation));
    std::vector<uint8_t> name = Text("Spieler ");
    name.push_back(static_cast<uint8_t>('0' + variation));
    name.push_back(static_cast<uint8_t>('0' + place));
    name.push_back(0x94);  // ö
    name.push_back(0xE1);  // ß
    return name;
}
uint32_t PlaceScore(uint32_t variation, uint32_t place) {
    return place == 0 ? 0xFFFFFFFFu - variation : 100000u * variation + 977u * (10 - place);
}

SettingsBlock SampleBlock() {
    SettingsBlock block;
    block.TextLanguageSet(Language::English);
    block.AutoTurnSet(false);
    block.RoundedBordersSet(true);
    block.ZoomSet(false);
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            EXPECT_TRUE(block.HighscoreNameSet(Variation(v), place, PlaceName(v, place)));
            EXPECT_TRUE(block.HighscoreScoreSet(Variation(v), place, PlaceScore(v, place)));
        }
    }
    return block;
}

// The block with a given seed field, which is what a load of a file saved with that seed gives.
SettingsBlock WithSeed(SettingsBlock block, uint32_t seed) {
    WriteU32Le(block.Bytes(), kSettingsSeedOffset, seed);
    return block;
}

class SettingsTest : public testing::ScratchFolder {
  protected:
    static std::vector<uint8_t> FileBytes(const char* name) {
        const std::string text = ReadText(name);
        return {text.begin(), text.end()};
    }
    // A whole file's block, loaded over the defaults.
    static SettingsBlock Loaded(const char* name) {
        SettingsBlock block;
        EXPECT_TRUE(SettingsLoad(block, name)) << name;
        return block;
    }
};

// ---- The defaults ----------------------------------------------------------------------------

TEST(SettingsDefaultsTest, ANewPlayerGetsGermanTheUsualOptionsAndTenNamesOfTenPoints) {
    const SettingsBlock block;
    EXPECT_EQ(block.TextLanguage(), Language::German);
    EXPECT_TRUE(block.AutoTurn());
    EXPECT_FALSE(block.RoundedBorders());
    EXPECT_TRUE(block.Zoom());

    const auto bytes = block.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18),
              (std::vector<uint8_t>{'v', 'Q', 'S', 'H', 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        // All nine lists are the same.
        EXPECT_TRUE(std::equal(bytes.begin() + NameAt(v, 0), bytes.begin() + NameAt(v, 0) + 240,
                               bytes.begin() + NameAt(0, 0)));
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            const auto name = block.HighscoreName(Variation(v), place);
            ASSERT_GT(name.size(), 0u);
            ASSERT_LT(name.size(), 20u);
            EXPECT_EQ(bytes[NameAt(v, place) + name.size()], 0) << "terminator";
            for (size_t i = name.size() + 1; i < 20; ++i)
                EXPECT_EQ(bytes[NameAt(v, place) + i], ' ') << "padding";
            EXPECT_EQ(block.HighscoreScore(Variation(v), place), 10u);
        }
    }
    // The names are code page 437: "Kapitän" carries 0x84.
    const auto first = block.HighscoreName(Variation::Klondike, 0);
    EXPECT_NE(std::find(first.begin(), first.end(), uint8_t{0x84}), first.end());
}

// ---- The accessors ---------------------------------------------------------------------------

TEST(SettingsFieldsTest, OptionBytesReadAsStoredAndOddValuesStayHarmless) {
    SettingsBlock block;
    auto bytes = block.Bytes();
    struct Case {
        uint8_t language, autoTurn, rounded, zoomOff;
        Language wantLanguage;
        bool wantAutoTurn, wantRounded, wantZoom;
    };
    const Case cases[] = {
        {0, 0, 0, 0, Language::German, false, false, true},
        {1, 1, 1, 1, Language::English, true, true, false},
        // Only bit 0 of an option counts; a language other than 1 cannot index past two texts.
        {2, 2, 2, 2, Language::German, false, false, true},
        {255, 3, 0x81, 0xFF, Language::German, true, true, false},
    };
    for (const Case& c : cases) {
        bytes[6] = c.language;
        bytes[7] = c.autoTurn;
        bytes[8] = c.rounded;
        bytes[9] = c.zoomOff;
        EXPECT_EQ(block.TextLanguage(), c.wantLanguage) << int(c.language);
        EXPECT_EQ(block.AutoTurn(), c.wantAutoTurn) << int(c.autoTurn);
        EXPECT_EQ(block.RoundedBorders(), c.wantRounded) << int(c.rounded);
        EXPECT_EQ(block.Zoom(), c.wantZoom) << int(c.zoomOff);
    }
}

TEST(SettingsFieldsTest, HighscoreWritesStayInsideTheirPlace) {
    SettingsBlock block;
    const SettingsBlock before = block;
    // Refused: a name of 21 bytes, place 10, a variation past the ninth.
    EXPECT_FALSE(block.HighscoreNameSet(Variation::Klondike, 0, std::vector<uint8_t>(21, 'x')));
    EXPECT_FALSE(block.HighscoreNameSet(Variation::Klondike, 10, Text("x")));
    EXPECT_FALSE(block.HighscoreNameSet(Variation(9), 0, Text("x")));
    EXPECT_FALSE(block.HighscoreScoreSet(Variation::WillOTheWisp, 10, 1));
    EXPECT_FALSE(block.HighscoreScoreSet(Variation(9), 0, 1));
    EXPECT_EQ(block, before);
    EXPECT_TRUE(block.HighscoreName(Variation(9), 0).empty());
    EXPECT_EQ(block.HighscoreScore(Variation::Klondike, 10), 0u);

    // The last place of the last list: its name ends at the block's last name byte, its score at
    // the block's end; the neighbours keep their bytes.
    ASSERT_TRUE(block.HighscoreNameSet(Variation::WillOTheWisp, 9, std::vector<uint8_t>(20, 'Z')));
    ASSERT_TRUE(block.HighscoreScoreSet(Variation::WillOTheWisp, 9, 0x01020304));
    const auto bytes = block.Bytes();
    EXPECT_EQ(ReadU32Le(bytes, kSettingsSize - 4), 0x01020304u);
    EXPECT_EQ(block.HighscoreName(Variation::WillOTheWisp, 9).size(), 20u);
    EXPECT_EQ(Copy(block.HighscoreName(Variation::WillOTheWisp, 8)),
              Copy(before.HighscoreName(Variation::WillOTheWisp, 8)));
    EXPECT_EQ(bytes[NameAt(8, 9) + 20], before.Bytes()[NameAt(8, 9) + 20]) << "first score byte";

    // A shorter name ends in zeros, so no blank of the old name shows behind it.
    ASSERT_TRUE(block.HighscoreNameSet(Variation::Spider2, 3, Text("Li")));
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + NameAt(3, 3), bytes.begin() + NameAt(3, 4)),
        (std::vector<uint8_t>{'L', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Copy(block.HighscoreName(Variation::Spider2, 3)), Text("Li"));
    ASSERT_TRUE(block.HighscoreNameSet(Variation::Spider2, 3, {}));
    EXPECT_TRUE(block.HighscoreName(Variation::Spider2, 3).empty());
}

// ---- Saving and loading ----------------------------------------------------------------------

TEST_F(SettingsTest, EveryFieldSurvivesASaveAndALoad) {
    struct Change {
        const char* what;
        std::function<void(SettingsBlock&)> apply;
    };
    const std::vector<Change> changes = {
        {"language", [](SettingsBlock& b) { b.TextLanguageSet(Language::English); }},
        {"automatic turn", [](SettingsBlock& b) { b.AutoTurnSet(false); }},
        {"rounded borders", [](SettingsBlock& b) { b.RoundedBordersSet(true); }},
        {"zoom", [](SettingsBlock& b) { b.ZoomSet(false); }},
        {"every name and score", [](SettingsBlock& b) { b = SampleBlock(); }},
        {"a score of 0 at the top",
         [](SettingsBlock& b) { b.HighscoreScoreSet(Variation::BlackWidow, 0, 0); }},
        {"bytes behind a terminator",
         [](SettingsBlock& b) { b.Bytes()[NameAt(5, 5) + 15] = 0xAB; }},
        // The bytes before the seed are written as the block holds them, magic and all.
        {"magic, format and reserved bytes",
         [](SettingsBlock& b) {
             for (uint32_t i : {0u, 3u, 4u, 5u, 10u, 11u, 13u})
                 b.Bytes()[i] = static_cast<uint8_t>(0xF0 + i);
         }},
    };
    uint32_t seed = 0x9E3779B9u;
    for (const Change& change : changes) {
        SettingsBlock block;
        change.apply(block);
        ASSERT_TRUE(SettingsSave(block, seed, kFile)) << change.what;
        EXPECT_EQ(Loaded(kFile), WithSeed(block, seed)) << change.what;
        EXPECT_FALSE(std::filesystem::exists(kTemporary)) << change.what;
        seed = seed * 2654435761u + 1;
    }
    // And the accessors see the loaded values.
    ASSERT_TRUE(SettingsSave(SampleBlock(), 7, kFile));
    const SettingsBlock loaded = Loaded(kFile);
    EXPECT_EQ(loaded.TextLanguage(), Language::English);
    EXPECT_FALSE(loaded.AutoTurn());
    EXPECT_TRUE(loaded.RoundedBorders());
    EXPECT_FALSE(loaded.Zoom());
    EXPECT_EQ(loaded.ScrambleSeed(), 7u);
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            EXPECT_EQ(Copy(loaded.HighscoreName(Variation(v), place)), PlaceName(v, place));
            EXPECT_EQ(loaded.HighscoreScore(Variation(v), place), PlaceScore(v, place));
        }
    }
}

TEST_F(SettingsTest, TheStoredBytesReadBackWithoutTheGamesOwnCode) {
    const uint32_t seed = 0xCAFEF00Du;
    ASSERT_TRUE(SettingsSave(SampleBlock(), seed, kFile));
    const std::vector<uint8_t> file = FileBytes(kFile);
    ASSERT_EQ(file.size(), 2178u);

    // The first 18 bytes are stored as they are, the seed little-endian.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 18),
              (std::vector<uint8_t>{'v', 'Q', 'S', 'H', 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0x0D, 0xF0,
                                    0xFE, 0xCA}));
    const std::vector<uint8_t> plain = Unscramble(file);
    size_t scrambled = 0;
    for (size_t i = 18; i < file.size(); ++i)
        scrambled += file[i] != plain[i];
    EXPECT_GT(scrambled, 2000u) << "the highscores are not stored in the clear";

    for (uint32_t v = 0; v < kVariationCount; ++v) {
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            std::vector<uint8_t> want = PlaceName(v, place);
            want.resize(20, 0);
            EXPECT_EQ(std::vector<uint8_t>(plain.begin() + NameAt(v, place),
                                           plain.begin() + NameAt(v, place) + 20),
                      want)
                << v << " " << place;
            EXPECT_EQ(Le32(plain, ScoreAt(v, place)), PlaceScore(v, place)) << v << " " << place;
        }
    }
}

TEST_F(SettingsTest, AFileOfTheWholeLengthIsTakenWhateverItsMagic) {
    // Files made by the test alone, scrambled by the test's own reading of the format: an odd
    // magic, options set, and highscore bytes of a pattern or all zero.
    struct Case {
        uint32_t seed;
        uint8_t step;  // plain byte i is i x step
    };
    for (const Case c : {Case{0xDEADBEEFu, 7}, Case{0x00000100u, 1}, Case{0, 0}}) {
        std::vector<uint8_t> plain(2178, 0);
        const std::vector<uint8_t> head = {'n', 'o', 'n', 'e', 9, 9, 1, 0, 1, 1, 7, 7, 7, 7};
        std::copy(head.begin(), head.end(), plain.begin());
        for (size_t i = 0; i < 4; ++i)
            plain[14 + i] = static_cast<uint8_t>(c.seed >> (8 * i));
        for (size_t i = 18; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(i * c.step);
        std::vector<uint8_t> stored = plain;
        for (size_t i = 18; i < stored.size(); ++i) {
            const uint32_t next = Le32(stored, i - 4) * 1402680069u + 136058u;
            const auto key = static_cast<uint8_t>((static_cast<uint64_t>(next) * 255u) >> 32);
            stored[i] = static_cast<uint8_t>(plain[i] + key);
        }
        WriteBytes(kFile, stored);

        const SettingsBlock block = Loaded(kFile);
        EXPECT_EQ(Copy(block.Bytes()), plain) << c.seed;
        EXPECT_EQ(block.ScrambleSeed(), c.seed);
        EXPECT_EQ(block.TextLanguage(), Language::English);
        EXPECT_FALSE(block.AutoTurn());
        EXPECT_TRUE(block.RoundedBorders());
        EXPECT_FALSE(block.Zoom());
    }
}

TEST_F(SettingsTest, OtherLengthsGiveOnlyTheirFirstEighteenBytes) {
    // The block the game holds when the file is read: its highscores must stay as they are.
    SettingsBlock start;
    start.HighscoreScoreSet(Variation::Spider1, 2, 4711);
    for (const size_t size : {size_t{1}, size_t{10}, size_t{17}, size_t{18}, size_t{19},
                              size_t{2177}, size_t{2179}, size_t{5000}}) {
        std::vector<uint8_t> file(size);
        for (size_t i = 0; i < size; ++i)
            file[i] = static_cast<uint8_t>(0x30 + i * 13);
        if (size > 6) file[6] = 1;  // English
        WriteBytes(kFile, file);

        SettingsBlock block = start;
        EXPECT_FALSE(SettingsLoad(block, kFile)) << size;
        SettingsBlock want = start;
        std::copy_n(file.begin(), std::min<size_t>(size, 18), want.Bytes().begin());
        EXPECT_EQ(block, want) << size;
    }
    // The installer's short file: the language chosen there reaches the first game.
    std::vector<uint8_t> installer = Text("vQSH");
    installer.insert(installer.end(), {1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    WriteBytes(kFile, installer);
    SettingsBlock block;
    EXPECT_FALSE(SettingsLoad(block, kFile));
    EXPECT_EQ(block.TextLanguage(), Language::English);
    EXPECT_EQ(block.HighscoreScore(Variation::Klondike, 0), 10u);
    EXPECT_EQ(Copy(block.HighscoreName(Variation::Klondike, 0)),
              Copy(SettingsBlock().HighscoreName(Variation::Klondike, 0)));
}

TEST_F(SettingsTest, NoFileOrAnEmptyOneChangesNothing) {
    const SettingsBlock start = SampleBlock();
    SettingsBlock block = start;
    EXPECT_FALSE(SettingsLoad(block, kFile));
    EXPECT_EQ(block, start);
    WriteBytes(kFile, {});
    EXPECT_FALSE(SettingsLoad(block, kFile));
    EXPECT_EQ(block, start);
    std::filesystem::remove(kFile);
    std::filesystem::create_directory(kFile);  // a folder of that name is no file
    EXPECT_FALSE(SettingsLoad(block, kFile));
    EXPECT_EQ(block, start);
}

TEST_F(SettingsTest, TwoSavesUnderDifferentGeneratorStatesDifferButLoadAlike) {
    const SettingsBlock block = SampleBlock();
    ASSERT_TRUE(SettingsSave(block, 1234567u, "first.cfg"));
    ASSERT_TRUE(SettingsSave(block, 7654321u, "second.cfg"));
    const std::vector<uint8_t> first = FileBytes("first.cfg");
    const std::vector<uint8_t> second = FileBytes("second.cfg");
    ASSERT_EQ(first.size(), 2178u);
    ASSERT_EQ(second.size(), 2178u);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 14, second.begin()));
    EXPECT_NE(Le32(first, 14), Le32(second, 14));
    size_t differing = 0;
    for (size_t i = 18; i < first.size(); ++i)
        differing += first[i] != second[i];
    EXPECT_GT(differing, 2000u);

    // Both load to the saved block; only the seed field tells them apart.
    const SettingsBlock a = Loaded("first.cfg");
    const SettingsBlock b = Loaded("second.cfg");
    EXPECT_EQ(a.ScrambleSeed(), 1234567u);
    EXPECT_EQ(b.ScrambleSeed(), 7654321u);
    EXPECT_EQ(a, WithSeed(block, 1234567u));
    EXPECT_EQ(WithSeed(a, 0), WithSeed(b, 0));
}

TEST_F(SettingsTest, ExistsWhenTheFileOpensForReading) {
    EXPECT_FALSE(SettingsExists(kFile));
    WriteBytes(kFile, Text("vQSH1"));  // any length: the first start only asks whether it opens
    EXPECT_TRUE(SettingsExists(kFile));
    EXPECT_TRUE(SettingsExists("duzodazev.cfg"));  // names are matched without regard to case
    std::filesystem::remove(kFile);
    std::filesystem::create_directory(kFile);
    EXPECT_FALSE(SettingsExists(kFile));
    std::filesystem::remove(kFile);
    ASSERT_TRUE(SettingsSave(SettingsBlock(), 1, kFile));
    EXPECT_TRUE(SettingsExists(kFile));
}

// ---- Saves that fail -------------------------------------------------------------------------

// A save that cannot finish leaves the old file as it was, removes its temporary file and says so.
class SettingsSaveFailureTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TRUE(SettingsSave(old_, 42, kFile));
        oldBytes_ = FileBytes(kFile);
    }
    void ExpectOldFileWhole() {
        EXPECT_EQ(FileBytes(kFile), oldBytes_);
        EXPECT_EQ(Loaded(kFile), WithSeed(old_, 42));
    }
    const SettingsBlock old_ = SampleBlock();
    std::vector<uint8_t> oldBytes_;
};

// The disk fills up after 1000 bytes of the new file: the file size limit makes the write stop
// short exactly as a full disk does, and it holds for root as for anyone.
TEST_F(SettingsSaveFailureTest, ADiskThatFillsUpMidwayLosesNothing) {
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SettingsSave(SettingsBlock(), 99, kFile);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    ExpectOldFileWhole();
    EXPECT_FALSE(std::filesystem::exists(kTemporary));
    // With room again, the next save goes through.
    EXPECT_TRUE(SettingsSave(SettingsBlock(), 99, kFile));
    EXPECT_EQ(Loaded(kFile), WithSeed(SettingsBlock(), 99));
}

// The temporary file cannot be made (something else holds its name).
TEST_F(SettingsSaveFailureTest, ATemporaryFileThatCannotBeMadeLosesNothing) {
    WriteText(std::string(kTemporary) + "/keep.txt", "mine");
    EXPECT_FALSE(SettingsSave(SettingsBlock(), 99, kFile));
    ExpectOldFileWhole();
    EXPECT_EQ(ReadText(std::string(kTemporary) + "/keep.txt"), "mine");
}

// The new file is written, but the rename over the old name is refused: a folder stands there.
TEST_F(SettingsSaveFailureTest, ARefusedRenameLeavesNoTemporaryFile) {
    std::filesystem::remove(kFile);
    WriteText(std::string(kFile) + "/keep.txt", "mine");
    EXPECT_FALSE(SettingsSave(SettingsBlock(), 99, kFile));
    EXPECT_EQ(ReadText(std::string(kFile) + "/keep.txt"), "mine");
    EXPECT_FALSE(std::filesystem::exists(kTemporary));
}

// A save cut short by a crash leaves its temporary file behind: the old file still loads, and the
// next save replaces both.
TEST_F(SettingsSaveFailureTest, ATemporaryFileLeftByACrashIsHarmless) {
    WriteBytes(kTemporary, std::vector<uint8_t>(700, 0x5A));
    ExpectOldFileWhole();
    ASSERT_TRUE(SettingsSave(SettingsBlock(), 99, kFile));
    EXPECT_FALSE(std::filesystem::exists(kTemporary));
    EXPECT_EQ(Loaded(kFile), WithSeed(SettingsBlock(), 99));
}

// A folder the player may not write to; root may write anywhere, so only others can see this.
TEST_F(SettingsSaveFailureTest, AReadOnlyFolderLosesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_EQ(chmod(".", 0555), 0);
    const bool saved = SettingsSave(SettingsBlock(), 99, kFile);
    chmod(".", 0755);
    EXPECT_FALSE(saved);
    ExpectOldFileWhole();
    EXPECT_FALSE(std::filesystem::exists(kTemporary));
}

}  // namespace
}  // namespace dh
