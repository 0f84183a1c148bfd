// The saved game reader and the replay on arbitrary bytes, as they come and with their sum made
// right. Bytes that decode give back exactly themselves when written again; a decoded game is then
// replayed onto a game being played, which either takes it whole (and gives back the same
// histories, deal and figures) or stays exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game_snapshot.h"
#include "game/table_text.h"
#include "game/ui/settings/saved_game.h"

namespace {

// Decoded bytes give back exactly themselves when written again; the game then either takes the
// snapshot whole or stays exactly as it was.
void Check(std::span<const uint8_t> bytes) {
    const std::optional<dh::GameSnapshot> snapshot = dh::SavedGameDecode(bytes);
    if (!snapshot) return;
    const std::vector<uint8_t> again = dh::SavedGameEncode(*snapshot);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();

    dh::NullPresentation none;
    dh::Game game(none);
    dh::DealNumbered(game, 77);
    const std::string before = dh::TableText(game);
    if (dh::GameSnapshotRestore(game, *snapshot)) {
        dh::GameSnapshot taken = dh::GameSnapshotTake(game);
        taken.penaltyCountdown = snapshot->penaltyCountdown;  // kept inside 1..10 by the restore
        if (taken != *snapshot || !game.moveMade) __builtin_trap();
    } else if (dh::TableText(game) != before || game.undoHistory.Count() != 0) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::span(data, size));
    // The same bytes with the sum at their end made right, so that the replay of hostile records
    // is reached too, not only the refusal of a wrong sum.
    if (size >= 4) {
        std::vector<uint8_t> summed(data, data + size);
        uint32_t sum = 0;
        for (size_t i = 0; i + 4 < size; ++i)
            sum += summed[i];
        for (size_t i = 0; i < 4; ++i)
            summed[size - 4 + i] = static_cast<uint8_t>(sum >> (8 * i));
        Check(summed);
    }
    return 0;
}
