// The options file of our own: what a file's lines give, what survives a save, what a damaged file
// and a failed save leave behind.
#include "game/ui/settings/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

// A byte view over the string's own storage. It is valid only while that string lives, which here
// is through the Decode call.
std::span<const uint8_t> OptionBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The options of a table, in order, as "key=value" texts.
std::vector<std::string> Lines(const Options& options) {
    std::vector<std::string> lines;
    // The header Encode writes is skipped. Each following line ends in '\n', as the saved file in
    // the file test shows.
    const std::string text = options.Encode();
    size_t at = text.find('\n') + 1;  // past the header
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(OptionsDecodeTest, GoodLinesAreKeptInOrderAndDamagedOnesDropped) {
    // One byte over each limit is dropped. A value of exactly the limit is kept.
    const std::string longKey(kOptionKeyCapacity + 1, 'k');
    const std::string longValue(kOptionValueCapacity + 1, 'v');
    const std::string fullValue(kOptionValueCapacity, 'v');
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> kept;
    };
    // Decode accepts every one of these files. A bad line only drops itself, and the lines after
    // it are still read.
    const Case cases[] = {
        {"empty", "", {}},
        {"header only", "# Deckhaven options 1\n", {}},
        {"plain", "a=1\nb=on\n", {"a=1", "b=on"}},
        {"no final line end", "a=1\nb=2", {"a=1", "b=2"}},
        {"lines of another system", "a=1\r\nb=2\r\n", {"a=1", "b=2"}},
        {"a later version's header and keys",
         "# Deckhaven options 7\nzoom-later=x\n",
         {"zoom-later=x"}},
        {"empty value", "a=\n", {"a="}},
        {"value holding '=' and spaces", "a=b = c\n", {"a=b = c"}},
        {"repeated key takes the later value in the first place",
         "a=1\nb=2\na=3\n",
         {"a=3", "b=2"}},
        {"no '='", "junk\na=1\n", {"a=1"}},
        {"empty key", "=1\na=1\n", {"a=1"}},
        {"key with a space", "a b=1\nc=1\n", {"c=1"}},
        {"key too long", longKey + "=1\nc=1\n", {"c=1"}},
        {"value too long", "a=" + longValue + "\nc=1\n", {"c=1"}},
        {"value of the longest kind", "a=" + fullValue + "\n", {"a=" + fullValue}},
        {"control character in the value", "a=x\ty\nc=1\n", {"c=1"}},
        {"byte above ASCII in the value", "a=\xe4\nc=1\n", {"c=1"}},
        {"zero byte", std::string("a=1\0\nc=1\n", 9), {"c=1"}},
        {"comments and blank lines", "\n# note\n\na=1\n", {"a=1"}},
    };
    // A fresh table per case, so no line carries over between cases.
    for (const Case& c : cases) {
        Options options;
        EXPECT_TRUE(options.Decode(OptionBytes(c.file))) << c.what;
        EXPECT_EQ(Lines(options), c.kept) << c.what;
    }
}

TEST(OptionsDecodeTest, ATableFullTakesNoMoreLinesAndAFileTooLargeNone) {
    std::string file;
    // kOptionCapacity + 5 numbered lines. The checks on k63 and k64 below hold while that capacity
    // is 64.
    for (size_t i = 0; i < kOptionCapacity + 5; ++i)
        file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    Options options;
    EXPECT_TRUE(options.Decode(OptionBytes(file)));
    EXPECT_EQ(options.Count(), kOptionCapacity);
    EXPECT_EQ(options.Get("k63"), "63");
    EXPECT_EQ(options.Get("k64"), std::nullopt);
    // A full table refuses a new key but still changes a known one.
    EXPECT_FALSE(options.Set("another", "1"));
    EXPECT_TRUE(options.Set("k0", "changed"));  // a known key still changes

    // The file is 4 bytes over kOptionsFileCapacity. Decode refuses it as a whole and empties the
    // table it was given.
    const std::string tooLarge = "a=1\n" + std::string(kOptionsFileCapacity, '#');
    EXPECT_FALSE(options.Decode(OptionBytes(tooLarge)));
    EXPECT_EQ(options.Count(), 0u);
}

TEST(OptionsTest, TypedValuesFallBackOnAnythingTheyDoNotRead) {
    Options options;
    ASSERT_TRUE(options.Decode(
        OptionBytes("on=on\noff=off\nyes=yes\nOn=On\nn=1280\nneg=-5\nbig=99999999999999999999\n"
                    "plus=+3\nspace= 3\nhex=0x10\nhalf=12a\nnone=\n")));
    // Only the exact texts "on" and "off" read as booleans. "yes", "On" or a missing key give back
    // the caller's fallback, tried here with both fallbacks.
    const std::pair<const char*, std::optional<bool>> bools[] = {{"on", true},
                                                                 {"off", false},
                                                                 {"yes", std::nullopt},
                                                                 {"On", std::nullopt},
                                                                 {"missing", std::nullopt}};
    for (const auto& [key, expected] : bools) {
        EXPECT_EQ(options.GetBool(key, true), expected.value_or(true)) << key;
        EXPECT_EQ(options.GetBool(key, false), expected.value_or(false)) << key;
    }
    // Only plain decimal with an optional '-' reads as a number. A '+', a leading space, hex,
    // trailing letters, an empty value or an out-of-range value all give nullopt.
    const std::pair<const char*, std::optional<int64_t>> ints[] = {{"n", 1280},
                                                                   {"neg", -5},
                                                                   {"big", std::nullopt},
                                                                   {"plus", std::nullopt},
                                                                   {"space", std::nullopt},
                                                                   {"hex", std::nullopt},
                                                                   {"half", std::nullopt},
                                                                   {"none", std::nullopt},
                                                                   {"missing", std::nullopt}};
    for (const auto& [key, expected] : ints)
        EXPECT_EQ(options.GetInt(key, INT64_MIN, INT64_MAX), expected) << key;
    // Both bounds are inclusive: 1280 fails 0..1279 and passes 1280..1280.
    EXPECT_EQ(options.GetInt("n", 0, 1279), std::nullopt);
    EXPECT_EQ(options.GetInt("n", 1280, 1280), 1280);

    // INT64_MIN is written and read back whole.
    EXPECT_TRUE(options.SetInt("n", INT64_MIN));
    EXPECT_EQ(options.GetInt("n", INT64_MIN, INT64_MAX), INT64_MIN);
    EXPECT_TRUE(options.SetBool("yes", true));
    EXPECT_TRUE(options.GetBool("yes", false));
}

TEST(OptionsTest, SetRefusesWhatAFileCouldNotCarryAndRemoveKeepsTheOrder) {
    Options options;
    // A key must be non-empty, hold no '=' and fit the key capacity. A value must hold no line
    // break and fit the value capacity.
    EXPECT_FALSE(options.Set("", "1"));
    EXPECT_FALSE(options.Set("a=b", "1"));
    EXPECT_FALSE(options.Set("a", "line\nbreak"));
    EXPECT_FALSE(options.Set(std::string(kOptionKeyCapacity + 1, 'k'), "1"));
    EXPECT_EQ(options.Count(), 0u);
    ASSERT_TRUE(options.Set("a", "1"));
    ASSERT_TRUE(options.Set("b", "2"));
    ASSERT_TRUE(options.Set("c", "3"));
    // A refused value leaves the key's old value in place.
    EXPECT_FALSE(options.Set("b", std::string(kOptionValueCapacity + 1, 'v')));
    EXPECT_EQ(options.Get("b"), "2");
    // Remove reports whether the key was there. The remaining keys keep their order.
    EXPECT_TRUE(options.Remove("b"));
    EXPECT_FALSE(options.Remove("b"));
    EXPECT_EQ(Lines(options), (std::vector<std::string>{"a=1", "c=3"}));
}

class OptionsFileTest : public testing::ScratchFolder {};

TEST_F(OptionsFileTest, ASaveLoadsBackAsItWasWithTheUnknownKeysOfAnother) {
    // A header from version 9 and a key this code does not use; both are carried through.
    WriteText(kOptionsFileName, "# Deckhaven options 9\nfrom-later=keep me\nsize=3\n");
    Options options;
    ASSERT_TRUE(OptionsLoad(options));
    ASSERT_TRUE(options.SetInt("size", 4));
    ASSERT_TRUE(options.SetBool("new", true));
    ASSERT_TRUE(OptionsSave(options));
    // The header is rewritten as version 1. The unknown key and the changed one keep their places,
    // and the new key is appended as "on".
    EXPECT_EQ(ReadText(kOptionsFileName),
              "# Deckhaven options 1\nfrom-later=keep me\nsize=4\nnew=on\n");
    Options again;
    ASSERT_TRUE(OptionsLoad(again));
    EXPECT_TRUE(again == options);
    // The save leaves no temporary file beside the options file.
    EXPECT_FALSE(std::filesystem::exists(std::string(kOptionsFileName) + ".tmp"));
}

TEST_F(OptionsFileTest, AMissingOrTooLargeFileGivesEveryDefault) {
    Options options;
    ASSERT_TRUE(options.Set("left", "over"));
    // With no file, Load reports false and still clears what the table held.
    EXPECT_FALSE(OptionsLoad(options));
    EXPECT_EQ(options.Count(), 0u);

    WriteText(kOptionsFileName, "a=1\n" + std::string(kOptionsFileCapacity, '#'));
    ASSERT_TRUE(options.Set("left", "over"));
    EXPECT_FALSE(OptionsLoad(options));
    EXPECT_EQ(options.Count(), 0u);

    // An empty file loads as a success with no options.
    WriteText(kOptionsFileName, "");
    EXPECT_TRUE(OptionsLoad(options));
    EXPECT_EQ(options.Count(), 0u);
}

TEST_F(OptionsFileTest, ASaveThatCannotBeWrittenLeavesTheOldFile) {
    WriteText(kOptionsFileName, "a=1\n");
    Options options;
    ASSERT_TRUE(options.Set("a", "2"));
    // A folder in the temporary file's place: the save cannot create it.
    std::filesystem::create_directory(std::string(kOptionsFileName) + ".tmp");
    EXPECT_FALSE(OptionsSave(options));
    EXPECT_EQ(ReadText(kOptionsFileName), "a=1\n");
}

}  // namespace
}  // namespace dh
