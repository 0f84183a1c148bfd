// The settings file: the language, three options and the nine highscore lists, kept between runs.
//
// Everything the game remembers lives in one block of 2178 bytes that the caller owns for the
// whole run; the file "Duzodazev.CFG" in the working folder is that block with its highscore part
// scrambled. Offsets (numbers little-endian):
//
//   0   4     "vQSH", the format's magic (written, never checked)
//   4   1     format byte 1            5   1   0
//   6   1     language: 0 German, 1 English
//   7   1     automatic turn, bit 0    8   1   rounded card borders, bit 0
//   9   1     zooming of lifted cards, bit 0 set = off
//   10  1     1                        11  3   0
//   14  4     the scrambling seed of the file
//   18  9 x 240  one highscore table per variation, in the variations' own order: ten names of
//                20 code page 437 bytes (a shorter name ends with a zero byte, whatever follows
//                it means nothing), then ten u32 scores, best place first
//
// The scrambling is keyed by the file's own bytes. The byte at offset i >= 18 is stored plus a key
// byte made from the four stored bytes before it (for i = 18: the seed) by one step of the game's
// random generator, RandomBelow(255) with the generator's state set to those four bytes. Loading
// needs nothing but the file; saving writes the generator's current state as the seed, so that two
// saves of the same block rarely give the same bytes. The generator state comes in by value: the
// scrambling runs the generator on copies, and the game's sequence of deals goes on as if nothing
// had been saved.
//
// A file of exactly 2178 bytes is taken whole. Any other length (the installer writes only the
// first 18 bytes, to hand the chosen language to the first game) sets the first 18 bytes or fewer,
// keeps the block's highscores, and counts as a failed load; so does a missing file. A failed load
// changes nothing else, and the caller goes on with what the block holds.
//
// A save never leaves a half-written file behind under the real name: the bytes go into a
// temporary file beside it ("Duzodazev.CFG.tmp"), which is flushed to the device and then renamed
// over the old file in one step. When anything of that fails (a folder that cannot be written, a
// full disk, a folder in the way) the temporary file is removed, the old file stays as it was and
// the save reports failure; the block in memory is untouched, so the game goes on with the
// settings the player chose and the next save tries again.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/language.h"
#include "game/variation.h"

namespace dh {

inline constexpr char kSettingsFileName[] = "Duzodazev.CFG";

inline constexpr uint32_t kSettingsSize = 2178;
// The part that is stored as it stands: magic, options and seed; the installer's short file.
inline constexpr uint32_t kSettingsHeaderSize = 18;
inline constexpr uint32_t kSettingsLanguageOffset = 6;
inline constexpr uint32_t kSettingsSeedOffset = 14;
inline constexpr uint32_t kHighscorePlaces = 10;
inline constexpr uint32_t kHighscoreNameSize = 20;
inline constexpr uint32_t kHighscoreTableSize = kHighscorePlaces * (kHighscoreNameSize + 4);
inline constexpr uint32_t kHighscoreDefaultScore = 10;

class SettingsBlock {
  public:
    // The defaults of a new player: German, automatic turn on, rounded borders off, zooming on,
    // and in every variation the same ten names with 10 points each.
    SettingsBlock();

    // Only the byte value 1 means English; anything else a file may hold reads as German.
    Language TextLanguage() const;
    void TextLanguageSet(Language language);
    bool AutoTurn() const;
    void AutoTurnSet(bool on);
    bool RoundedBorders() const;
    void RoundedBordersSet(bool on);
    bool Zoom() const;
    void ZoomSet(bool on);
    // The seed of the file last loaded (saving writes the generator's state instead).
    uint32_t ScrambleSeed() const;

    // The name at `place` (0 is the best) without its terminator: 0 to 20 code page 437 bytes.
    // Empty for a place or variation out of range.
    std::span<const uint8_t> HighscoreName(Variation variation, uint32_t place) const;
    // Stores up to 20 bytes; a shorter name gets its terminating zero and zeros behind it. False,
    // and nothing written, for a longer name or a place or variation out of range.
    bool HighscoreNameSet(Variation variation, uint32_t place, std::span<const uint8_t> name);
    // 0 for a place or variation out of range.
    uint32_t HighscoreScore(Variation variation, uint32_t place) const;
    bool HighscoreScoreSet(Variation variation, uint32_t place, uint32_t score);

    // The block as it is kept in memory and stored before scrambling.
    std::span<const uint8_t, kSettingsSize> Bytes() const { return bytes_; }
    std::span<uint8_t, kSettingsSize> Bytes() { return bytes_; }

    friend bool operator==(const SettingsBlock&, const SettingsBlock&) = default;

  private:
    std::array<uint8_t, kSettingsSize> bytes_{};
};

// The file's bytes for the block, with `seed` as the scrambling seed.
std::array<uint8_t, kSettingsSize> SettingsEncode(const SettingsBlock& block, uint32_t seed);
// Takes a whole file's bytes into the block as described above; true only for a whole file.
bool SettingsDecode(std::span<const uint8_t> file, SettingsBlock& block);

// Reads the file into the block; false when it is missing, unreadable or not 2178 bytes long, in
// which case at most its first 18 bytes were taken.
bool SettingsLoad(SettingsBlock& block, const char* name = kSettingsFileName);
// Replaces the file with the block, scrambled with `seed` (the game generator's current state).
// False when the file could not be replaced; the old file is then as it was.
bool SettingsSave(const SettingsBlock& block, uint32_t seed, const char* name = kSettingsFileName);
// Whether the file can be opened for reading: the test of a first start.
bool SettingsExists(const char* name = kSettingsFileName);

}  // namespace dh
