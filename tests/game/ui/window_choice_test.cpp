// The window's way remembered in the options file: read from file texts as a later run finds
// them, damaged ones included, and written back.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/settings/window_choice.h"

namespace dh {
namespace {

Options WindowOptionsFrom(const std::string& text) {
    Options options;
    options.Decode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return options;
}

TEST(WindowChoice, ReadFromTheFileOrTheFirstStartsWay) {
    struct Case {
        const char* what;
        const char* text;
        WindowChoice choice;
    };
    const Case cases[] = {
        {"no file", "", {false, 1024, 768}},
        {"a window of its own size",
         "window=on\nwindow-width=1300\nwindow-height=900\n",
         {true, 1300, 900}},
        {"full screen, the window's size kept for the way back",
         "window=off\nwindow-width=1300\nwindow-height=900\n",
         {false, 1300, 900}},
        {"a damaged switch", "window=maybe\n", {false, 1024, 768}},
        {"half a size", "window=on\nwindow-width=1300\n", {true, 1024, 768}},
        {"a size too small to grab",
         "window=on\nwindow-width=20\nwindow-height=900\n",
         {true, 1024, 768}},
        {"a size beyond any screen",
         "window=on\nwindow-width=1300\nwindow-height=99999\n",
         {true, 1024, 768}},
        {"no number", "window=on\nwindow-width=wide\nwindow-height=900\n", {true, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowChoiceRead(WindowOptionsFrom(c.text)), c.choice);
    }
}

// Written and read again through the file's text; other options stay as they were.
TEST(WindowChoice, WrittenBesideOtherOptions) {
    Options options = WindowOptionsFrom("later-option=7\n");
    ASSERT_TRUE(WindowChoiceWrite(options, {true, 1500, 1000}));
    const std::string text = options.Encode();
    const Options again = WindowOptionsFrom(text);
    EXPECT_EQ(WindowChoiceRead(again), (WindowChoice{true, 1500, 1000}));
    EXPECT_EQ(again.Get("later-option"), std::optional<std::string_view>("7"));
    // A size that could not be read back is not written.
    EXPECT_FALSE(WindowChoiceWrite(options, {false, 100, 1000}));
    EXPECT_EQ(WindowChoiceRead(WindowOptionsFrom(options.Encode())),
              (WindowChoice{true, 1500, 1000}));
}

}  // namespace
}  // namespace dh
