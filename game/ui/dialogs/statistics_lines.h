// The figures of the statistics box as text: one value a line, in the order of the box's column of
// labels (played, won, share won, current streak, longest streak, best time, best score, average
// time). Times read minutes:seconds ("4:05"), the share in whole percent rounded down ("33%"); what
// a variation without a win (or without a game) cannot have reads "-".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/ui/settings/statistics.h"

namespace dh {

inline constexpr uint32_t kStatisticsLineCount = 8;

std::array<std::string, kStatisticsLineCount> StatisticsValues(const VariationStatistics& figures);

// The values as one dialog text: lines broken by 0x0D, closed by a zero byte.
struct StatisticsColumn {
    std::array<uint8_t, 160> bytes{};  // 8 x (at most 20 digits + 1) + terminator
    uint32_t length = 0;               // without the terminator
};
StatisticsColumn StatisticsValuesColumn(const VariationStatistics& figures);

// The lines of a dialog text (0x0D breaks, up to its zero byte).
std::vector<std::string> DialogTextLines(std::span<const uint8_t> text);

}  // namespace dh
