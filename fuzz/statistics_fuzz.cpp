// The statistics file reader on arbitrary bytes. What loads is either fresh statistics or sound
// figures that, written again, give back exactly the file's bytes; a game won or lost on top of
// them keeps them sound (they write and read back to the same figures).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/ui/settings/statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = dh::StatisticsDecode(std::span(data, size));
    // What the game goes on with: the file's figures, or fresh ones.
    dh::Statistics statistics = decoded.value_or(dh::Statistics{});
    if (decoded) {
        const auto again = dh::StatisticsEncode(statistics);
        if (size != again.size() || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    }
    const auto v = static_cast<dh::Variation>(size % dh::kVariationCount);
    dh::StatisticsGameWon(statistics, v, static_cast<uint32_t>(size), 100);
    dh::StatisticsGameLost(statistics, v);
    dh::StatisticsGameWon(statistics, v, 7, static_cast<uint32_t>(size));
    const auto round = dh::StatisticsDecode(dh::StatisticsEncode(statistics));
    if (!round || *round != statistics) __builtin_trap();
    return 0;
}
