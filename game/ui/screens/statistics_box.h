// The statistics box: the current variation's figures (statistics_lines.h) laid out like the
// highscore list, a title with the variation's name under it, a column of what each figure is and
// the column of figures beside it, and below them the key that resets them. Delete answers "reset";
// a press of the left button or any other key closes the box.
#pragma once

#include <cstdint>

namespace dh {

struct GameSession;

enum class StatisticsAnswer : uint8_t { Close, Reset };

StatisticsAnswer StatisticsShow(GameSession& session);

}  // namespace dh
