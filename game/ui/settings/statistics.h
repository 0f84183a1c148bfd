// The statistics of each variation: games played and won, the winning streaks, the best time and
// score of a win and the time all wins took, kept in a file of our own beside the settings file.
//
// A game counts as played once its first move is made, and ends won, or lost when it is left for
// another deal (or, when the game is not kept for the next start, by quitting). A loss breaks the
// current streak. Only wins give times and scores; a variation without a win has none to show.
//
// The file, "Deckhaven.sts", is small and binary, every number little-endian:
//
//   offset  size
//    0      4     magic "DHST"
//    4      2     format version, 1
//    6      2     number of variations that follow, 9
//    8      9x32  per variation, in the order of Variation: played, won, current streak, longest
//                 streak, best time of a win (seconds), best score of a win (u32 each), then the
//                 seconds of all wins together (u64)
//    296    4     the sum of all bytes before it, to tell a damaged file
//
// Reading is tolerant: a file that is missing, of another size, magic or version, with a wrong
// sum, or whose figures contradict one another (more won than played, a streak longer than the
// wins) gives fresh statistics, and nothing else of the game is touched. Saving writes a
// temporary file beside it, flushes it and renames it over the old one, so the file on the disk
// is always one whole version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/variation.h"

namespace dh {

inline constexpr const char* kStatisticsFileName = "Deckhaven.sts";
inline constexpr uint32_t kStatisticsRecordSize = 32;
inline constexpr uint32_t kStatisticsFileSize = 8 + kVariationCount * kStatisticsRecordSize + 4;

struct VariationStatistics {
    uint32_t played = 0;
    uint32_t won = 0;
    uint32_t streak = 0;
    uint32_t longestStreak = 0;
    uint32_t bestSeconds = 0;  // of the wins; meaningless while won is 0
    uint32_t bestScore = 0;
    uint64_t winSeconds = 0;  // all wins together

    friend constexpr bool operator==(const VariationStatistics&,
                                     const VariationStatistics&) = default;
};

struct Statistics {
    std::array<VariationStatistics, kVariationCount> variations{};

    VariationStatistics& Of(Variation v) {
        return variations[static_cast<size_t>(v) % kVariationCount];
    }
    const VariationStatistics& Of(Variation v) const {
        return variations[static_cast<size_t>(v) % kVariationCount];
    }
    friend constexpr bool operator==(const Statistics&, const Statistics&) = default;
};

// A started game of `v` won in `seconds` with `score`.
void StatisticsGameWon(Statistics& statistics, Variation v, uint32_t seconds, uint32_t score);
// A started game of `v` left unfinished.
void StatisticsGameLost(Statistics& statistics, Variation v);

std::array<uint8_t, kStatisticsFileSize> StatisticsEncode(const Statistics& statistics);
// The statistics the bytes hold, or none when they are not a whole, sound statistics file.
std::optional<Statistics> StatisticsDecode(std::span<const uint8_t> file);

// The file's statistics; fresh ones when it is missing or damaged.
Statistics StatisticsLoad(const char* name = kStatisticsFileName);
// Replaces the file as one piece; false (and the old file whole) when it could not be written.
bool StatisticsSave(const Statistics& statistics, const char* name = kStatisticsFileName);

}  // namespace dh
