/*
 * Turns one variation's statistics into text. StatisticsValues builds the eight values, and
 * StatisticsValuesColumn joins them with 0x0D breaks and closes them with a zero byte, cutting
 * bytes that do not fit. DialogTextLines splits such a text back into strings.
 */
#include "game/ui/dialogs/statistics_lines.h"

#include <algorithm>

namespace dh {

namespace {

constexpr uint8_t kBreak = 0x0D;
const std::string kNone = "-";

std::string Time(uint64_t seconds) {
    // Example: 245 seconds gives "4:05"; minutes are not capped, so 3725 seconds gives "62:05".
    const uint64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace

std::array<std::string, kStatisticsLineCount> StatisticsValues(const VariationStatistics& f) {
    // The values that need a win read "-" without one, which also keeps the average from dividing
    // by zero.
    const bool anyWin = f.won > 0;
    return {
        std::to_string(f.played),
        std::to_string(f.won),
        f.played > 0 ? std::to_string(uint64_t{f.won} * 100 / f.played) + "%" : kNone,
        std::to_string(f.streak),
        std::to_string(f.longestStreak),
        anyWin ? Time(f.bestSeconds) : kNone,
        anyWin ? std::to_string(f.bestScore) : kNone,
        anyWin ? Time(f.winSeconds / f.won) : kNone,
    };
}

StatisticsColumn StatisticsValuesColumn(const VariationStatistics& figures) {
    StatisticsColumn column;
    const auto append = [&column](uint8_t byte) {
        // The last byte stays the terminator.
        if (column.length + 1 < column.bytes.size()) column.bytes[column.length++] = byte;
    };
    bool first = true;
    for (const std::string& value : StatisticsValues(figures)) {
        // Breaks go between values only, so the column does not end in an empty line.
        if (!first) append(kBreak);
        first = false;
        for (const char c : value)
            append(static_cast<uint8_t>(c));
    }
    column.bytes[column.length] = 0;
    return column;
}

std::vector<std::string> DialogTextLines(std::span<const uint8_t> text) {
    // Starts with one empty line, so an empty text gives one empty string, and a trailing break
    // adds an empty last line.
    std::vector<std::string> lines(1);
    for (const uint8_t byte : text) {
        if (byte == 0) break;
        if (byte == kBreak) {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(byte);
        }
    }
    return lines;
}

}  // namespace dh
