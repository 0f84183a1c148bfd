/*
 * Records the result of each finished game in per-variation counters and converts them to and from
 * a fixed 300-byte file image. StatisticsGameWon and StatisticsGameLost update one record through
 * Statistics::Of. StatisticsEncode writes the header, one 32-byte record per variation from offset
 * 8 and a closing byte sum. StatisticsDecode rejects any image whose header, sum or figures
 * disagree. StatisticsLoad and StatisticsSave add the file reading and writing.
 */
#include "game/ui/settings/statistics.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

namespace {

constexpr std::array<uint8_t, 4> kStatisticsMagic = {'D', 'H', 'S', 'T'};
constexpr uint16_t kStatisticsVersion = 1;
constexpr uint32_t kRecordsOffset = 8;
// With nine variations this is 8 + 9 × 32 + 4 − 4 = 296: the sum covers every byte before it,
// header included.
constexpr uint32_t kSumOffset = kStatisticsFileSize - 4;

// The low half goes first, so 0x0000000100000002 is stored as 02 00 00 00 01 00 00 00.
void WriteU64Le(std::span<uint8_t> bytes, size_t at, uint64_t value) {
    WriteU32Le(bytes, at, static_cast<uint32_t>(value));
    WriteU32Le(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

uint64_t ReadU64Le(std::span<const uint8_t> bytes, size_t at) {
    return ReadU32Le(bytes, at) | (static_cast<uint64_t>(ReadU32Le(bytes, at + 4)) << 32);
}

// Figures that cannot come from play: the file was changed or damaged.
bool Sound(const VariationStatistics& v) {
    // Example: played 3 and won 4 fails. A variation with no wins must also have zero best time,
    // best score and win seconds.
    return v.won <= v.played && v.streak <= v.longestStreak && v.longestStreak <= v.won &&
           (v.won > 0 || (v.bestSeconds == 0 && v.bestScore == 0 && v.winSeconds == 0));
}

}  // namespace

void StatisticsGameWon(Statistics& statistics, Variation v, uint32_t seconds, uint32_t score) {
    VariationStatistics& s = statistics.Of(v);
    // The first win sets both bests outright; otherwise the zero bestSeconds of a winless record
    // would stay the minimum forever.
    s.bestSeconds = s.won == 0 ? seconds : std::min(s.bestSeconds, seconds);
    s.bestScore = s.won == 0 ? score : std::max(s.bestScore, score);
    // The counters stop at their top rather than wrap round into nonsense.
    if (s.played < UINT32_MAX) ++s.played;
    // Tying won to played and streak to won keeps the order Sound checks, even once played has
    // reached its top.
    if (s.won < s.played) ++s.won;
    if (s.streak < s.won) ++s.streak;
    s.longestStreak = std::max(s.longestStreak, s.streak);
    s.winSeconds += seconds;
}

void StatisticsGameLost(Statistics& statistics, Variation v) {
    VariationStatistics& s = statistics.Of(v);
    if (s.played < UINT32_MAX) ++s.played;
    // Only the current streak is reset; longestStreak keeps the best run.
    s.streak = 0;
}

std::array<uint8_t, kStatisticsFileSize> StatisticsEncode(const Statistics& statistics) {
    // Zero-initialised, so no byte of the image is left undefined.
    std::array<uint8_t, kStatisticsFileSize> bytes{};
    std::copy(kStatisticsMagic.begin(), kStatisticsMagic.end(), bytes.begin());
    WriteU16Le(bytes, 4, kStatisticsVersion);
    WriteU16Le(bytes, 6, static_cast<uint16_t>(kVariationCount));
    for (uint32_t i = 0; i < kVariationCount; ++i) {
        const VariationStatistics& v = statistics.variations[i];
        // Record i starts at 8 + 32i; for example, i = 2 starts at 72.
        const uint32_t at = kRecordsOffset + i * kStatisticsRecordSize;
        WriteU32Le(bytes, at, v.played);
        WriteU32Le(bytes, at + 4, v.won);
        WriteU32Le(bytes, at + 8, v.streak);
        WriteU32Le(bytes, at + 12, v.longestStreak);
        WriteU32Le(bytes, at + 16, v.bestSeconds);
        WriteU32Le(bytes, at + 20, v.bestScore);
        WriteU64Le(bytes, at + 24, v.winSeconds);
    }
    WriteU32Le(bytes, kSumOffset, ByteSum(std::span(bytes).first(kSumOffset)));
    return bytes;
}

std::optional<Statistics> StatisticsDecode(std::span<const uint8_t> file) {
    // The size is checked first, so every later read stays inside the span.
    if (file.size() != kStatisticsFileSize ||
        !std::equal(kStatisticsMagic.begin(), kStatisticsMagic.end(), file.begin()) || ReadU16Le(file, 4) != kStatisticsVersion ||
        ReadU16Le(file, 6) != kVariationCount ||
        ReadU32Le(file, kSumOffset) != ByteSum(file.first(kSumOffset))) {
        return std::nullopt;
    }
    Statistics statistics;
    for (uint32_t i = 0; i < kVariationCount; ++i) {
        VariationStatistics& v = statistics.variations[i];
        const uint32_t at = kRecordsOffset + i * kStatisticsRecordSize;
        v.played = ReadU32Le(file, at);
        v.won = ReadU32Le(file, at + 4);
        v.streak = ReadU32Le(file, at + 8);
        v.longestStreak = ReadU32Le(file, at + 12);
        v.bestSeconds = ReadU32Le(file, at + 16);
        v.bestScore = ReadU32Le(file, at + 20);
        v.winSeconds = ReadU64Le(file, at + 24);
        // A single unsound record rejects the whole file; partial statistics are never returned.
        if (!Sound(v)) return std::nullopt;
    }
    return statistics;
}

Statistics StatisticsLoad(const char* name) {
    const MemBlock file = FileLoad(name);
    if (!file) return Statistics{};
    // A damaged file gives the same fresh statistics as a missing one.
    return StatisticsDecode(file.Bytes()).value_or(Statistics{});
}

bool StatisticsSave(const Statistics& statistics, const char* name) {
    return FileReplaceAtomic(name, StatisticsEncode(statistics));
}

}  // namespace dh
