// The saved game reader and the replay on arbitrary bytes. Bytes that decode give back exactly
// themselves when written again; a decoded game is then replayed onto a game being played, which
// either takes it whole (and gives back the same histories, deal and figures) or stays exactly as
// it was.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<dh::GameSnapshot> snapshot = dh::SavedGameDecode(std::span(data, size));
    if (!snapshot) return 0;
    const std::vector<uint8_t> again = dh::SavedGameEncode(*snapshot);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();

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
    return 0;
}
