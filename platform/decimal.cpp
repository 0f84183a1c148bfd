#include "platform/decimal.h"

#include <algorithm>

namespace dh {

namespace {
// Writes the digits of `value` left-aligned into a blank field whose largest power of ten is
// `topPower`; zero quotients before the first non-zero one write nothing and do not advance.
uint8_t* FormatDecimalField(uint32_t value, std::span<uint8_t> field, uint32_t topPower) {
    std::fill(field.begin(), field.end(), uint8_t{' '});
    uint8_t* out = field.data();
    bool started = false;
    for (uint32_t power = topPower; power >= 10; power /= 10) {
        const uint32_t quotient = value / power;
        value %= power;
        if (quotient != 0) started = true;
        if (started) *out++ = static_cast<uint8_t>('0' + quotient);
    }
    *out++ = static_cast<uint8_t>('0' + value);
    return out;
}
}  // namespace

uint8_t* FormatDecimal3(uint8_t value, std::span<uint8_t, 3> field) {
    return FormatDecimalField(value, field, 100);
}

uint8_t* FormatDecimal5(uint32_t value, std::span<uint8_t, 5> field) {
    return FormatDecimalField(value & 0xFFFFu, field, 10000);
}

uint8_t* FormatDecimal10(uint32_t value, std::span<uint8_t, 10> field) {
    return FormatDecimalField(value, field, 1000000000u);
}

}  // namespace dh
