// The box that asks for a deal number: the current deal's number stands on the line below the
// text, digits only, edited from its end (a digit is added, Backspace takes the last one away).
// Enter answers with the number typed (an empty line answers nothing and the box stays), Escape
// leaves without one. A digit that would take the number past the largest deal number, 4294967295,
// is not taken. Presses of the mouse do nothing here, as on the victory box's name entry.
#pragma once

#include <cstdint>
#include <optional>

namespace dh {

struct GameSession;

// The number chosen, or none when the player left the box (or the game ended meanwhile).
std::optional<uint32_t> DealNumberAsk(GameSession& session);

}  // namespace dh
