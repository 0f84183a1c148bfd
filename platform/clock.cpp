/*
 * Fills the ten-byte clock record from the UTC system time, with ClockRead passing the current
 * moment to ClockReadAt, and reads the monotonic clock in nanoseconds.
 */
#include "platform/clock.h"

namespace dh {

void ClockRead(ClockRecord& record) {
    ClockReadAt(std::time(nullptr), record);
}

uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A uint64_t count of nanoseconds lasts about 584 years before wrapping.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

void ClockReadAt(std::time_t moment, ClockRecord& record) {
    std::tm utc{};
    gmtime_r(&moment, &utc);
    record[0] = static_cast<uint8_t>(utc.tm_sec > 59 ? 59 : utc.tm_sec);  // leap second
    record[2] = static_cast<uint8_t>(utc.tm_min);
    record[4] = static_cast<uint8_t>(utc.tm_hour);
    record[6] = static_cast<uint8_t>(utc.tm_mday);
    // tm_mon counts from 0, so January is stored as 1.
    record[8] = static_cast<uint8_t>(utc.tm_mon + 1);
    // For 2024 this stores 232 (0xE8).
    record[9] = static_cast<uint8_t>((utc.tm_year + 1900) & 0xFF);
}

}  // namespace dh
