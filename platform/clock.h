// The system clock, read in coordinated universal time (never local time, so that a deal seeded
// from it does not depend on the player's time zone), and the monotonic clock that frames are
// paced by.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

namespace dh {

// Ten bytes: 0 seconds, 2 minutes, 4 hours, 6 day of the month, 8 month, 9 the low 8 bits of the
// year. Bytes 1, 3, 5 and 7 are left as they were.
using ClockRecord = std::array<uint8_t, 10>;

void ClockRead(ClockRecord& record);
// The same for a given moment (seconds since 1970 UTC); ClockRead passes the current time.
void ClockReadAt(std::time_t moment, ClockRecord& record);

// Nanoseconds on the monotonic clock (CLOCK_MONOTONIC: from an unspecified start, never set back),
// the clock of frame deadlines.
uint64_t MonotonicNanoseconds();

}  // namespace dh
