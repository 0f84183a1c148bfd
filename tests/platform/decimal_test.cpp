/*
 * Checks the three fixed-width decimal writers with one parameterized test: each case gives a
 * width, a value, the expected field text and where the returned end should point, and guard bytes
 * on both sides must stay untouched.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace dh {
namespace {

struct DecimalCase {
    int width;
    uint32_t value;
    const char* field;  // the whole field as written
    int digits;         // returned position, counted from the field's start
};

class DecimalFieldTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalFieldTest, WritesLeftAlignedDigitsInBlankField) {
    const DecimalCase& c = GetParam();
    // Twelve bytes hold the widest field of ten plus one guard byte before it and one after it.
    std::array<uint8_t, 12> buffer;
    buffer.fill('#');  // bytes outside the field must stay untouched
    uint8_t* field = buffer.data() + 1;
    uint8_t* end = nullptr;
    // Any width other than 3 or 5 goes to the ten-digit writer; the three-wide writer gets the
    // value cut to 8 bits.
    switch (c.width) {
        case 3:
            end = FormatDecimal3(static_cast<uint8_t>(c.value), std::span<uint8_t, 3>(field, 3));
            break;
        case 5:
            end = FormatDecimal5(c.value, std::span<uint8_t, 5>(field, 5));
            break;
        default:
            end = FormatDecimal10(c.value, std::span<uint8_t, 10>(field, 10));
            break;
    }
    EXPECT_EQ(std::string(field, field + c.width), c.field);
    EXPECT_EQ(end - field, c.digits);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(buffer[1 + static_cast<size_t>(c.width)], '#');
}

// The five-wide writer keeps the low 16 bits: 70000 - 65536 = 4464, and 65536 writes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalFieldTest,
    ::testing::Values(DecimalCase{3, 7, "7  ", 1}, DecimalCase{3, 0, "0  ", 1},
                      DecimalCase{3, 100, "100", 3}, DecimalCase{3, 255, "255", 3},
                      DecimalCase{5, 0, "0    ", 1}, DecimalCase{5, 1005, "1005 ", 4},
                      DecimalCase{5, 65535, "65535", 5},
                      DecimalCase{5, 70000, "4464 ", 4},  // low 16 bits
                      DecimalCase{5, 65536, "0    ", 1}, DecimalCase{10, 0, "0         ", 1},
                      DecimalCase{10, 10, "10        ", 2},
                      DecimalCase{10, 1000000000, "1000000000", 10},
                      DecimalCase{10, 4294967295u, "4294967295", 10}));

}  // namespace
}  // namespace dh
