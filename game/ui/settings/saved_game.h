// The game kept over the end of a run, so that the next start goes on with it: the snapshot of
// game/game_snapshot.h in a small binary file of our own beside the settings file,
// "Deckhaven.sav", every number little-endian:
//
//   offset  size
//    0      4     magic "DHSG"
//    4      2     format version, 1
//    6      1     variation (0..8)
//    7      1     0
//    8      4     deal number
//   12      4     score
//   16      4     seconds
//   20      4     penalty countdown
//   24      4     U, the undo history's records
//   28      4     R, the redo history's records
//   32      13 x (U + R)  the records, From, To, ScoreBefore (u32 each) and Kind (u8): the undo
//                 history's from the oldest, then the redo history's from its bottom
//   end     4     the sum of all bytes before it, to tell a damaged file
//
// Saving writes a temporary file beside it, flushes it and renames it over the old one, so a run
// killed at any moment leaves the old saved game or the new one, never a mixture. Whether the bytes
// replay is the rules' question (GameSnapshotRestore); a file that does not decode, or does not
// replay, is set aside under "Deckhaven.sav.bad" so that the next start does not trip over it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/game_snapshot.h"

namespace dh {

inline constexpr const char* kSavedGameFileName = "Deckhaven.sav";
// Where a saved game that does not replay is set aside.
inline constexpr const char* kSavedGameAsideName = "Deckhaven.sav.bad";
// The option (options.h) that keeps the game over the end of a run: "on" (the default) or "off".
inline constexpr std::string_view kResumeOption = "resume-game";
// More records than any game writes in hours of play: a longer file is not ours.
inline constexpr uint32_t kSavedGameRecordsMost = 1u << 20;

std::vector<uint8_t> SavedGameEncode(const GameSnapshot& snapshot);
// The snapshot the bytes hold, or none when they are not a whole saved game of this version.
std::optional<GameSnapshot> SavedGameDecode(std::span<const uint8_t> file);

// Whether a saved game file is there (sound or not).
bool SavedGameExists(const char* name = kSavedGameFileName);
// The file's snapshot; none when it is missing or does not decode.
std::optional<GameSnapshot> SavedGameLoad(const char* name = kSavedGameFileName);
// Replaces the file as one piece; false (and the old file whole) when it could not be written.
bool SavedGameSave(const GameSnapshot& snapshot, const char* name = kSavedGameFileName);
// Removes the file (nothing when there is none).
void SavedGameRemove(const char* name = kSavedGameFileName);
// Moves the file aside to `aside`, replacing an older one there.
bool SavedGameSetAside(const char* name = kSavedGameFileName,
                       const char* aside = kSavedGameAsideName);

}  // namespace dh
