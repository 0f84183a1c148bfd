// The card-set list: discovery in the CARDS folder, the numbering over the three kinds of file,
// stepping with wraparound, the random choice, the failure rule for the number, and the label.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/random.h"
#include "game/ui/cards/card_sets.h"
#include "tests/game/ui/card_set_files.h"
#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

class CardSetsTest : public testing::ScratchFolder {
  protected:
    // Two .shc, one .dat and three .rkp files, plus things that must not be listed.
    void SixSets() {
        for (const char* name : {"b.shc", "A.SHC", "x.dat", "c.rkp", "a.rkp", "B.rkp"})
            WriteText(std::string("CARDS/") + name, "");
        WriteText("CARDS/notes.txt", "");
        std::filesystem::create_directories("CARDS/folder.rkp");
        ASSERT_TRUE(CardSetsDiscover(sets_));
    }
    std::vector<uint8_t> GoodRaw() {
        return test::RkpPacked(2, 2, 25, {{{}, std::vector<uint8_t>(12, 0x21)}});
    }
    CardSets sets_;
    CardImageTable cards_;
};

TEST_F(CardSetsTest, DiscoverListsTheThreeKindsSortedByName) {
    SixSets();
    EXPECT_EQ(sets_.builtIn, (std::vector<std::string>{"A.SHC", "b.shc"}));
    EXPECT_EQ(sets_.sheets, (std::vector<std::string>{"x.dat"}));
    EXPECT_EQ(sets_.raw, (std::vector<std::string>{"a.rkp", "B.rkp", "c.rkp"}));
    EXPECT_EQ(CardSetsTotal(sets_), 6u);
    EXPECT_EQ(sets_.number, -1);
}

TEST_F(CardSetsTest, DiscoverFailsWithoutAnySetFile) {
    EXPECT_FALSE(CardSetsDiscover(sets_));  // no CARDS folder
    WriteText("CARDS/readme.txt", "");
    std::filesystem::create_directories("CARDS/old.shc");
    EXPECT_FALSE(CardSetsDiscover(sets_));
    EXPECT_EQ(CardSetsTotal(sets_), 0u);
    EXPECT_FALSE(CardSetNext(sets_, cards_, true));
    EXPECT_FALSE(CardSetPrevious(sets_, cards_, true));
    uint32_t seed = 5;
    EXPECT_FALSE(CardSetRandom(sets_, cards_, true, seed));
    EXPECT_EQ(seed, 5u);
    EXPECT_EQ(sets_.number, -1);
}

// Numbers run over the .shc files, then the .dat files, then the .rkp files; every .shc number is
// the built-in set; a number outside the sets is set 0.
TEST_F(CardSetsTest, NumbersMapToFiles) {
    SixSets();
    struct Case {
        int32_t number;
        CardSetKind kind;
        const char* name;
    };
    const Case cases[] = {
        {0, CardSetKind::BuiltIn, ""},           {1, CardSetKind::BuiltIn, ""},
        {2, CardSetKind::Sheet, "CARDS\\x.dat"}, {3, CardSetKind::Raw, "CARDS\\a.rkp"},
        {4, CardSetKind::Raw, "CARDS\\B.rkp"},   {5, CardSetKind::Raw, "CARDS\\c.rkp"},
        {6, CardSetKind::BuiltIn, ""},           {-1, CardSetKind::BuiltIn, ""},
        {1000, CardSetKind::BuiltIn, ""},
    };
    for (const Case& c : cases) {
        CardSetFile file;
        ASSERT_TRUE(CardSetMap(sets_, c.number, file)) << c.number;
        EXPECT_EQ(file.kind, c.kind) << c.number;
        EXPECT_EQ(file.name, c.name) << c.number;
    }
}

// The files here are empty, so every load fails: the number moves all the same and stays on the
// set that failed.
TEST_F(CardSetsTest, NextAndPreviousWrapAround) {
    SixSets();
    enum Step { Next, Previous };
    struct Case {
        int32_t from;
        Step step;
        int32_t to;
    };
    const Case cases[] = {
        {-1, Next, 0},    {0, Next, 1},      {4, Next, 5},       {5, Next, 0},
        {0, Previous, 5}, {-1, Previous, 5}, {3, Previous, 2},   {1, Previous, 0},
        {100, Next, 0},   {6, Previous, 5},  {100, Previous, 0},
    };
    for (const Case& c : cases) {
        sets_.number = c.from;
        if (c.step == Next) {
            EXPECT_FALSE(CardSetNext(sets_, cards_, true));
        } else {
            EXPECT_FALSE(CardSetPrevious(sets_, cards_, true));
        }
        EXPECT_EQ(sets_.number, c.to) << c.from << (c.step == Next ? " next" : " previous");
    }
}

TEST_F(CardSetsTest, RandomDrawsWithTheGamesGeneratorAndReachesEverySet) {
    SixSets();
    uint32_t seed = 12345;
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        uint32_t expected = seed;
        const auto number = static_cast<int32_t>(RandomBelow(expected, 6));
        CardSetRandom(sets_, cards_, true, seed);
        ASSERT_EQ(sets_.number, number);
        ASSERT_EQ(seed, expected);
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 6u);
}

// A set that fails keeps the pictures of the one before and the number of the failed one; the
// next step moves on from there.
TEST_F(CardSetsTest, AFailedSetKeepsThePicturesAndItsNumber) {
    WriteBytes("CARDS/a.rkp", GoodRaw());
    WriteBytes("CARDS/b.rkp", {'R', 'E', 'K', 'O'});
    ASSERT_TRUE(CardSetsDiscover(sets_));
    ASSERT_TRUE(CardSetNext(sets_, cards_, true));
    EXPECT_EQ(sets_.number, 0);
    const uint8_t* back = cards_.slots[0].Object();
    ASSERT_NE(back, nullptr);

    EXPECT_FALSE(CardSetNext(sets_, cards_, true));
    EXPECT_EQ(sets_.number, 1);
    EXPECT_EQ(CardSetLabel(sets_), "(2-2)");
    EXPECT_EQ(cards_.slots[0].Object(), back);

    EXPECT_TRUE(CardSetNext(sets_, cards_, true));
    EXPECT_EQ(sets_.number, 0);
    EXPECT_NE(cards_.slots[0].Object(), back);  // loaded anew
}

TEST_F(CardSetsTest, LabelShowsTheNumberFromOneAndTheTotal) {
    SixSets();
    const std::pair<int32_t, const char*> cases[] = {{-1, "(0-6)"}, {0, "(1-6)"}, {5, "(6-6)"}};
    for (const auto& [number, label] : cases) {
        sets_.number = number;
        EXPECT_EQ(CardSetLabel(sets_), label);
    }
    sets_.raw.resize(12, "r.rkp");  // 2 + 1 + 12 = 15
    sets_.number = 9;
    EXPECT_EQ(CardSetLabel(sets_), "(10-15)");
}

}  // namespace
}  // namespace dh
