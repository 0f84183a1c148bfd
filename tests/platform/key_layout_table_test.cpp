// The German layout byte by byte: every character the three tables give, written out from the
// keyboard itself rather than from the code that builds the tables, so a wrong byte is caught even
// when the number of entries stays right. Every byte not listed must be 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/keyboard.h"

namespace dh {
namespace {

enum Table : uint8_t { kPlain = 0, kShift = 1, kAlt = 2 };

struct LayoutByte {
    uint8_t code;
    Table table;
    uint8_t byte;
};

// Code page 850 bytes above 127: 0x81 ü, 0x84 ä, 0x85 à, 0x87 ç, 0x8A è, 0x8E Ä, 0x94 ö,
// 0x99 Ö, 0x9A Ü, 0xE1 ß, 0xEF ´ (acute accent), 0xF5 §, 0xFC ³, 0xFD ².
constexpr LayoutByte kLayout[] = {
    // Digit row.
    {0x02, kPlain, '1'},
    {0x03, kPlain, '2'},
    {0x04, kPlain, '3'},
    {0x05, kPlain, '4'},
    {0x06, kPlain, '5'},
    {0x07, kPlain, '6'},
    {0x08, kPlain, '7'},
    {0x09, kPlain, '8'},
    {0x0A, kPlain, '9'},
    {0x0B, kPlain, '0'},
    {0x0C, kPlain, 0xE1},
    {0x0D, kPlain, 0xEF},
    {0x02, kShift, '!'},
    {0x03, kShift, 0x22},
    {0x04, kShift, 0xF5},
    {0x05, kShift, '$'},
    {0x06, kShift, '%'},
    {0x07, kShift, '&'},
    {0x08, kShift, '/'},
    {0x09, kShift, '('},
    {0x0A, kShift, ')'},
    {0x0B, kShift, '='},
    {0x0C, kShift, '?'},
    {0x0D, kShift, 0x60},
    {0x03, kAlt, 0xFD},
    {0x04, kAlt, 0xFC},
    {0x08, kAlt, '{'},
    {0x09, kAlt, '['},
    {0x0A, kAlt, ']'},
    {0x0B, kAlt, '}'},
    {0x0C, kAlt, 0x5C},
    // Upper letter row.
    {0x10, kPlain, 'q'},
    {0x11, kPlain, 'w'},
    {0x12, kPlain, 'e'},
    {0x13, kPlain, 'r'},
    {0x14, kPlain, 't'},
    {0x15, kPlain, 'z'},
    {0x16, kPlain, 'u'},
    {0x17, kPlain, 'i'},
    {0x18, kPlain, 'o'},
    {0x19, kPlain, 'p'},
    {0x1A, kPlain, 0x81},
    {0x10, kShift, 'Q'},
    {0x11, kShift, 'W'},
    {0x12, kShift, 'E'},
    {0x13, kShift, 'R'},
    {0x14, kShift, 'T'},
    {0x15, kShift, 'Z'},
    {0x16, kShift, 'U'},
    {0x17, kShift, 'I'},
    {0x18, kShift, 'O'},
    {0x19, kShift, 'P'},
    {0x1A, kShift, 0x9A},
    {0x10, kAlt, 0x40},
    {0x12, kAlt, 0x8A},
    // Middle letter row.
    {0x1E, kPlain, 'a'},
    {0x1F, kPlain, 's'},
    {0x20, kPlain, 'd'},
    {0x21, kPlain, 'f'},
    {0x22, kPlain, 'g'},
    {0x23, kPlain, 'h'},
    {0x24, kPlain, 'j'},
    {0x25, kPlain, 'k'},
    {0x26, kPlain, 'l'},
    {0x27, kPlain, 0x94},
    {0x28, kPlain, 0x84},
    {0x2B, kPlain, '#'},
    {0x1E, kShift, 'A'},
    {0x1F, kShift, 'S'},
    {0x20, kShift, 'D'},
    {0x21, kShift, 'F'},
    {0x22, kShift, 'G'},
    {0x23, kShift, 'H'},
    {0x24, kShift, 'J'},
    {0x25, kShift, 'K'},
    {0x26, kShift, 'L'},
    {0x27, kShift, 0x99},
    {0x28, kShift, 0x8E},
    {0x2B, kShift, '\''},
    {0x1E, kAlt, 0x85},
    // Lower letter row.
    {0x2C, kPlain, 'y'},
    {0x2D, kPlain, 'x'},
    {0x2E, kPlain, 'c'},
    {0x2F, kPlain, 'v'},
    {0x30, kPlain, 'b'},
    {0x31, kPlain, 'n'},
    {0x32, kPlain, 'm'},
    {0x33, kPlain, ','},
    {0x34, kPlain, '.'},
    {0x35, kPlain, '-'},
    {0x2C, kShift, 'Y'},
    {0x2D, kShift, 'X'},
    {0x2E, kShift, 'C'},
    {0x2F, kShift, 'V'},
    {0x30, kShift, 'B'},
    {0x31, kShift, 'N'},
    {0x32, kShift, 'M'},
    {0x33, kShift, ';'},
    {0x34, kShift, ':'},
    {0x35, kShift, '_'},
    {0x2E, kAlt, 0x87},
    // Space bar.
    {0x39, kPlain, ' '},
    {0x39, kShift, ' '},
};

TEST(KeyLayoutTable, EveryByteOfTheThreeTables) {
    static_assert(std::size(kLayout) == 103);
    std::array<uint8_t, 384> expected{};
    for (const LayoutByte& entry : kLayout) {
        uint8_t& at = expected[entry.table * 128 + entry.code];
        EXPECT_EQ(at, 0) << "listed twice: code " << int(entry.code) << " table "
                         << int(entry.table);
        at = entry.byte;
    }
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kKeyLayout[i], expected[i])
            << std::hex << "code 0x" << i % 128 << " in table " << i / 128;
    }
}

}  // namespace
}  // namespace dh
