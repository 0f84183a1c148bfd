// Keys through the set-1 state machine, the German layout and the line editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace dh {
namespace {

// Set-1 codes used below. Up sets the kScanRelease bit, turning a press code into the release code
// of the same key.
constexpr uint8_t kA = 0x1E, kB = 0x30, kQ = 0x10, k2 = 0x03;
constexpr uint8_t Up(uint8_t code) {
    return static_cast<uint8_t>(code | kScanRelease);
}

// The key functions keep global state, so a reset both before and after each test keeps leftovers
// in the buffer or modifiers from reaching another test.
class KeyTest : public ::testing::Test {
  protected:
    void SetUp() override { KeyStateReset(); }
    void TearDown() override { KeyStateReset(); }
    static void Feed(const std::vector<uint8_t>& codes) {
        for (uint8_t code : codes)
            KeyEvent(code);
    }
};

// Each case feeds scan codes and reads keys; a step "read" takes one key after the events so far.
TEST_F(KeyTest, LayoutAndModifiersAtReadTime) {
    // KeyPress holds a character with scan code 0 when the layout gives one. It holds the scan
    // code and character 0 when it does not, as with Alt+B, Escape or Alt+Space. Pressing Shift
    // after Caps Lock is expected to give lowercase again.
    struct Case {
        const char* what;
        std::vector<uint8_t> before;  // events before the read
        KeyPress expected;
    } cases[] = {
        {"Shift held, A", {kScanShiftLeft, kA}, {0, 'A'}},
        {"A after Shift released", {kScanShiftLeft, kA, Up(kA), Up(kScanShiftLeft)}, {0, 'a'}},
        {"Caps Lock pressed and released, A", {kScanCapsLock, Up(kScanCapsLock), kA}, {0, 'A'}},
        {"Caps Lock, then Shift pressed and released",
         {kScanCapsLock, Up(kScanCapsLock), kScanShiftRight, Up(kScanShiftRight), kA},
         {0, 'a'}},
        {"AltGr with Q", {kScanAlt, kQ}, {0, 0x40}},
        {"Alt with A", {kScanAlt, kA}, {0, 0x85}},
        {"Alt with B has no character", {kScanAlt, kB}, {kB, 0}},
        {"Shift wins over Alt", {kScanAlt, kScanShiftLeft, k2}, {0, 0x22}},
        {"Escape", {kScanEscape}, {kScanEscape, 0}},
        {"Space", {kScanSpace}, {0, 0x20}},
        {"Shift and Space", {kScanShiftLeft, kScanSpace}, {0, 0x20}},
        {"Alt and Space", {kScanAlt, kScanSpace}, {kScanSpace, 0}},
        {"plus key has no character", {0x1B}, {0x1B, 0}},
        {"y and z where a German keyboard has them", {0x15}, {0, 'z'}},
        {"umlaut", {kScanShiftLeft, 0x27}, {0, 0x99}},
    };
    for (const Case& c : cases) {
        // All cases run in one test, so a Caps Lock toggled or a modifier held in one case would
        // otherwise carry into the next.
        KeyStateReset();
        Feed(c.before);
        const auto key = KeyRead();
        ASSERT_TRUE(key) << c.what;
        EXPECT_EQ(*key, c.expected) << c.what;
        // Each case must buffer exactly one key: modifier presses and all releases add nothing.
        EXPECT_FALSE(KeyRead()) << c.what;
    }
}

TEST_F(KeyTest, ModifiersApplyWhenReadNotWhenPressed) {
    // A is pressed before Shift and still reads as 'A', so the character is chosen from the
    // modifiers held at KeyRead, not from those held at the press.
    Feed({kA, kScanShiftLeft});
    EXPECT_EQ(KeyRead(), (KeyPress{0, 'A'}));
}

TEST_F(KeyTest, ReleasesAndModifiersAloneAreNotBuffered) {
    // Modifier presses and all releases are left out of the buffer. Even a Caps Lock release
    // without a press leaves KeyModifiersRead at 0.
    Feed({kScanCtrl, Up(kScanCtrl), kScanShiftLeft, Up(kScanShiftLeft), kScanAlt, Up(kScanAlt),
          Up(kA), Up(kScanCapsLock)});
    EXPECT_EQ(KeyBufferCount(), 0u);
    EXPECT_FALSE(KeyRead());
    EXPECT_EQ(KeyModifiersRead(), 0);
}

// Ctrl is a modifier the game reads beside the key: held from its press to its release, it
// leaves the character as it is (Shift still makes the capital).
TEST_F(KeyTest, CtrlIsHeldFromPressToReleaseAndLeavesTheCharacter) {
    Feed({kScanCtrl, kA});
    EXPECT_EQ(KeyModifiersRead(), kModifierCtrl);
    EXPECT_EQ(KeyRead(), (KeyPress{0, 'a'}));
    Feed({kScanShiftLeft, kB});
    // Modifiers combine as bits, and Ctrl never changes the character; only Shift makes 'B'.
    EXPECT_EQ(KeyModifiersRead(), kModifierCtrl | kModifierShift);
    EXPECT_EQ(KeyRead(), (KeyPress{0, 'B'}));
    Feed({Up(kScanCtrl), Up(kScanShiftLeft)});
    EXPECT_EQ(KeyModifiersRead(), 0);
    EXPECT_EQ(KeyBufferCount(), 0u);
}

TEST_F(KeyTest, ScanCodeZeroIsConsumedAsNoKey) {
    // Code 0 takes a buffer slot, and reading it gives an empty result. So the first read is empty
    // and the second read gives the A behind it.
    Feed({0, kA});
    EXPECT_FALSE(KeyRead());
    EXPECT_EQ(KeyRead(), (KeyPress{0, 'a'}));
}

TEST_F(KeyTest, FullBufferDropsTheNewKeyInsteadOfLosingAll) {
    for (int i = 0; i < 255; ++i)
        KeyEvent(kA);
    EXPECT_EQ(KeyBufferCount(), 255u);
    // At 255 keys the buffer counts as full, and a new key is dropped instead of overwriting; the
    // 255 reads below prove no 'a' was lost.
    KeyEvent(kB);  // dropped
    EXPECT_EQ(KeyBufferCount(), 255u);
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(KeyRead(), (KeyPress{0, 'a'}));
    EXPECT_FALSE(KeyRead());
    // The indices wrapped; the buffer goes on working.
    KeyEvent(kB);
    EXPECT_EQ(KeyRead(), (KeyPress{0, 'b'}));
}

TEST(KeyLayoutTest, TablesHoldTheLayout) {
    // Each table has 128 entries: plain from 0, Shift from 128, Alt from 256. Plain codes 0x10 to
    // 0x19 hold the ten letters of the upper row.
    const std::string plain(reinterpret_cast<const char*>(&kKeyLayout[0x10]), 10);
    EXPECT_EQ(plain, "qwertzuiop");
    // Code 0x05 in the Shift table; the 8 bytes cover codes 0x05 through 0x0C.
    const std::string digitsShift(reinterpret_cast<const char*>(&kKeyLayout[128 + 0x05]), 8);
    EXPECT_EQ(digitsShift, "$%&/()=?");
    EXPECT_EQ(kKeyLayout[128 + 0x04], 0xF5);
    EXPECT_EQ(kKeyLayout[0x0C], 0xE1);
    EXPECT_EQ(kKeyLayout[128 + 0x0D], 0x60);
    EXPECT_EQ(kKeyLayout[256 + 0x0C], '\\');
    EXPECT_EQ(kKeyLayout[256 + 0x03], 0xFD);
    EXPECT_EQ(kKeyLayout[256 + 0x2E], 0x87);
    EXPECT_EQ(kKeyLayout[128 + 0x2B], '\'');
    // Keys without characters: Tab, Enter, Backspace, ^, <, the keypad.
    for (int code : {0x0F, 0x1C, 0x0E, 0x29, 0x56, 0x47, 0x4E, 0x53}) {
        EXPECT_EQ(kKeyLayout[code], 0) << code;
        EXPECT_EQ(kKeyLayout[128 + code], 0) << code;
    }
    int nonZero = 0;
    for (uint8_t c : kKeyLayout)
        nonZero += c != 0;
    // The nonzero entries are 46 plain, 46 Shift and 11 Alt, 103 in all.
    EXPECT_EQ(nonZero, 46 + 46 + 11);
}

// A 20-character field with a guard byte behind it that editing must never touch.
class LineEditTest : public KeyTest {
  protected:
    void SetUp() override {
        KeyTest::SetUp();
        // The storage is 21 bytes, but the field spans only the first 20; index 20 is the guard
        // that every case checks.
        storage.assign(21, ' ');
        storage[0] = 'A';
        storage[1] = 'B';
        storage[2] = 'C';
        storage[20] = '\0';
        field.text = std::span<uint8_t>(storage.data(), 20);
        // The field writes its results through these pointers into fixture members, so the tests
        // read cursorX, shape and visibleStart directly.
        field.cursorX = &cursorX;
        field.cursorShape = &shape;
        field.visibleStart = &visibleStart;
        field.baseX = 100;
        field.shapeModeOff = '_';
        field.shapeModeOn = 0xDB;
        field.visibleWidth = 10;
        field.redraw = [this] { ++redraws; };
        field.cursor = 1;
        redraws = 0;
    }
    std::string Text() const { return std::string(storage.begin(), storage.begin() + 20); }

    std::vector<uint8_t> storage;
    LineEditField field;
    uint16_t cursorX = 0;
    uint32_t shape = 0;
    // It starts at 99, so a test can tell that LineEditKey really set it.
    uint32_t visibleStart = 99;
    int redraws = 0;
};

TEST_F(LineEditTest, KeysEditTheField) {
    const std::string rest(17, ' ');
    struct Case {
        const char* what;
        uint32_t cursor;
        std::vector<uint8_t> keys;
        std::string text;
        uint32_t cursorAfter;
        uint8_t result;
        int redraws;
    } cases[] = {
        {"Delete at 1", 1, {kScanDelete}, "AC" + rest + " ", 1, 0, 1},
        {"Backspace at 1", 1, {kScanBackspace}, "BC" + rest + " ", 0, 0, 1},
        {"Backspace at 0", 0, {kScanBackspace}, "ABC" + rest, 0, 0, 0},
        {"typing overwrites", 1, {0x2D}, "AxC" + rest, 2, 0, 1},
        {"typing at the end", 20, {0x2D}, "ABC" + rest, 20, 0, 0},
        {"Delete at the end", 20, {kScanDelete}, "ABC" + rest, 20, 0, 1},
        {"Right at the end", 20, {kScanRight}, "ABC" + rest, 20, 0, 0},
        {"Left at 0", 0, {kScanLeft}, "ABC" + rest, 0, 0, 0},
        {"Left", 3, {kScanLeft}, "ABC" + rest, 2, 0, 1},
        {"Right", 3, {kScanRight}, "ABC" + rest, 4, 0, 1},
        {"Home", 7, {kScanHome}, "ABC" + rest, 0, 0, 1},
        {"Enter", 2, {kScanEnter}, "ABC" + rest, 2, kScanEnter, 0},
        {"Escape", 2, {kScanEscape}, "ABC" + rest, 2, kScanEscape, 0},
        {"Up does nothing", 2, {kScanUp}, "ABC" + rest, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Calling SetUp again restores the text, the cursor and the redraw count, and
        // KeyTest::SetUp also empties the key buffer.
        SetUp();
        field.cursor = c.cursor;
        for (uint8_t key : c.keys)
            KeyEvent(key);
        // The expected results include these: Delete and Backspace close the gap with a space at
        // position 19. Typing at 20 is ignored, but Delete at 20 still redraws. Enter and Escape
        // are returned without a redraw.
        EXPECT_EQ(LineEditKey(field), c.result) << c.what;
        EXPECT_EQ(Text(), c.text) << c.what;
        EXPECT_EQ(field.cursor, c.cursorAfter) << c.what;
        EXPECT_EQ(redraws, c.redraws) << c.what;
        EXPECT_EQ(storage[20], '\0') << c.what;
    }
}

TEST_F(LineEditTest, NoKeyReturnsZeroWithoutChange) {
    EXPECT_EQ(LineEditKey(field), 0);
    EXPECT_EQ(redraws, 0);
}

TEST_F(LineEditTest, VisibleStartFollowsTheCursor) {
    // Right moves the cursor to 15, so visibleStart becomes 15 - 10 = 5. cursorX is 100 + (15 - 5)
    // * 8 = 180, eight units per character.
    field.cursor = 14;
    KeyEvent(kScanRight);
    EXPECT_EQ(LineEditKey(field), 0);
    EXPECT_EQ(visibleStart, 5u);
    EXPECT_EQ(cursorX, 100 + 80);
    KeyEvent(kScanHome);
    LineEditKey(field);
    EXPECT_EQ(visibleStart, 0u);
    EXPECT_EQ(cursorX, 100);
}

// Insert mode is shared state outside the field. The test toggles it back off, so later tests
// start overwriting again. Toggling changes only cursorShape, between shapeModeOn and
// shapeModeOff, and typing still overwrites.
TEST_F(LineEditTest, InsertTogglesTheSharedModeAndOnlyTheShape) {
    ASSERT_FALSE(LineEditInsertMode());
    KeyEvent(kScanInsert);
    LineEditKey(field);
    EXPECT_TRUE(LineEditInsertMode());
    EXPECT_EQ(shape, 0xDBu);
    KeyEvent(0x2D);
    LineEditKey(field);
    EXPECT_EQ(Text().substr(0, 3), "AxC");  // still overwriting
    KeyEvent(kScanInsert);
    LineEditKey(field);
    EXPECT_FALSE(LineEditInsertMode());
    EXPECT_EQ(shape, static_cast<uint32_t>('_'));
}

}  // namespace
}  // namespace dh
