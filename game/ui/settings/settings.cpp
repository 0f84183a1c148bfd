/*
 * Holds the settings file as one plain block of kSettingsSize bytes and converts it to and from
 * its stored form. The header is stored as it is, with a 4-byte seed at its end. Every highscore
 * byte after it is stored as the plain byte plus a key derived from the four stored bytes just
 * before it. So SettingsEncode must run front to back over its own output, and SettingsDecode
 * recomputes each key from the file's bytes. The accessors read and write fixed offsets of the
 * plain block. A new block holds the default flags, and the default names and scores in every
 * variation's list.
 */
#include "game/ui/settings/settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/cp437.h"
#include "game/random.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

namespace {

constexpr uint32_t kMagicOffset = 0;
constexpr uint32_t kFormatOffset = 4;
constexpr uint32_t kAutoTurnOffset = 7;
constexpr uint32_t kRoundedBordersOffset = 8;
constexpr uint32_t kZoomOffOffset = 9;
constexpr uint32_t kReservedOneOffset = 10;
constexpr uint32_t kHighscoresOffset = kSettingsHeaderSize;
constexpr uint32_t kScoresInTable = kHighscorePlaces * kHighscoreNameSize;

// These pin the layout: the lists end exactly at the block's end, and the seed is the header's
// last four bytes, so the first highscore byte takes its key from the seed.
static_assert(kHighscoresOffset + kVariationCount * kHighscoreTableSize == kSettingsSize);
static_assert(kSettingsSeedOffset + 4 == kSettingsHeaderSize);

// The names a new player finds in every list, in the spirit of the harbour the game is named
// after; three carry letters beyond ASCII, so the lists show the font's own umlauts from the start.
constexpr auto kName0 = Cp437<"Kapitän Kartenhai">();
constexpr auto kName1 = Cp437<"Anna Ankerplatz">();
constexpr auto kName2 = Cp437<"Bo Bugwelle">();
constexpr auto kName3 = Cp437<"Greta Gischt">();
constexpr auto kName4 = Cp437<"Hein Hafenlicht">();
constexpr auto kName5 = Cp437<"Lotte Leuchtturm">();
constexpr auto kName6 = Cp437<"Matti Möwe">();
constexpr auto kName7 = Cp437<"Nele Nordwind">();
constexpr auto kName8 = Cp437<"Pit Pier">();
constexpr auto kName9 = Cp437<"Ute Übersee">();
constexpr std::array<std::span<const uint8_t>, kHighscorePlaces> kDefaultNames = {
    kName0, kName1, kName2, kName3, kName4, kName5, kName6, kName7, kName8, kName9};

// Rejecting empty names also proves that all kHighscorePlaces entries were given, since an entry
// left out would be an empty span.
constexpr bool DefaultNamesFit() {
    for (std::span<const uint8_t> name : kDefaultNames) {
        if (name.empty() || name.size() >= kHighscoreNameSize) return false;
    }
    return true;
}
static_assert(DefaultNamesFit(), "a default name needs its terminator inside the 20 bytes");

// Where a place's name and score lie in the block; nothing for a place or variation out of range.
bool PlaceValid(Variation variation, uint32_t place) {
    return static_cast<uint32_t>(variation) < kVariationCount && place < kHighscorePlaces;
}
uint32_t TableOffset(Variation variation) {
    return kHighscoresOffset + static_cast<uint32_t>(variation) * kHighscoreTableSize;
}
uint32_t NameOffset(Variation variation, uint32_t place) {
    return TableOffset(variation) + place * kHighscoreNameSize;
}
uint32_t ScoreOffset(Variation variation, uint32_t place) {
    // Each list holds all its names first, then all its scores: place 3's name starts at 3 x
    // kHighscoreNameSize into the list, and its score at kHighscorePlaces x kHighscoreNameSize +
    // 12.
    return TableOffset(variation) + kScoresInTable + place * 4;
}

// The key byte for the stored byte at `at`: one generator step from the four stored bytes before
// it, on a copy of that state.
uint8_t ScrambleKey(std::span<const uint8_t> stored, uint32_t at) {
    // For the first highscore byte, at - 4 is kSettingsSeedOffset, so its key comes from the seed;
    // the state is a local copy, so the bytes read are never changed.
    uint32_t state = ReadU32Le(stored, at - 4);
    return static_cast<uint8_t>(RandomBelow(state, 255));
}

}  // namespace

SettingsBlock::SettingsBlock() {
    std::span<uint8_t> bytes = bytes_;
    constexpr std::string_view kSettingsMagic = "vQSH";
    std::copy(kSettingsMagic.begin(), kSettingsMagic.end(), bytes.begin() + kMagicOffset);
    bytes[kFormatOffset] = 1;
    bytes[kAutoTurnOffset] = 1;
    bytes[kReservedOneOffset] = 1;
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        const auto variation = static_cast<Variation>(v);
        for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
            // Blanks behind the terminator: they mean nothing, but a file of defaults reads well.
            const uint32_t at = NameOffset(variation, place);
            std::fill_n(bytes.begin() + at, kHighscoreNameSize, uint8_t{' '});
            const std::span<const uint8_t> name = kDefaultNames[place];
            std::copy(name.begin(), name.end(), bytes.begin() + at);
            // Every default name is shorter than the field (DefaultNamesFit), so this terminator
            // always lands inside it.
            bytes[at + name.size()] = 0;
            WriteU32Le(bytes, ScoreOffset(variation, place), kHighscoreDefaultScore);
        }
    }
}

Language SettingsBlock::TextLanguage() const {
    // Only the byte 1 means English; any other value reads as German.
    return bytes_[kSettingsLanguageOffset] == 1 ? Language::English : Language::German;
}
void SettingsBlock::TextLanguageSet(Language language) {
    bytes_[kSettingsLanguageOffset] = language == Language::English ? 1 : 0;
}
bool SettingsBlock::AutoTurn() const {
    // Only bit 0 counts, so any odd byte reads as on; the same holds for RoundedBorders.
    return (bytes_[kAutoTurnOffset] & 1) != 0;
}
void SettingsBlock::AutoTurnSet(bool on) {
    bytes_[kAutoTurnOffset] = on ? 1 : 0;
}
bool SettingsBlock::RoundedBorders() const {
    return (bytes_[kRoundedBordersOffset] & 1) != 0;
}
void SettingsBlock::RoundedBordersSet(bool on) {
    bytes_[kRoundedBordersOffset] = on ? 1 : 0;
}
bool SettingsBlock::Zoom() const {
    // The byte is stored inverted: zero means zoom on.
    return (bytes_[kZoomOffOffset] & 1) == 0;
}
void SettingsBlock::ZoomSet(bool on) {
    bytes_[kZoomOffOffset] = on ? 0 : 1;
}
uint32_t SettingsBlock::ScrambleSeed() const {
    return ReadU32Le(bytes_, kSettingsSeedOffset);
}

std::span<const uint8_t> SettingsBlock::HighscoreName(Variation variation, uint32_t place) const {
    if (!PlaceValid(variation, place)) return {};
    return BytesBeforeZero(
        std::span<const uint8_t>(bytes_).subspan(NameOffset(variation, place), kHighscoreNameSize));
}

bool SettingsBlock::HighscoreNameSet(Variation variation, uint32_t place,
                                     std::span<const uint8_t> name) {
    if (!PlaceValid(variation, place) || name.size() > kHighscoreNameSize) return false;
    const auto field =
        std::span<uint8_t>(bytes_).subspan(NameOffset(variation, place), kHighscoreNameSize);
    // The field is zeroed before the copy, so a shorter name is zero-padded to the field's end.
    std::fill(field.begin(), field.end(), uint8_t{0});
    std::copy(name.begin(), name.end(), field.begin());
    return true;
}

uint32_t SettingsBlock::HighscoreScore(Variation variation, uint32_t place) const {
    // A variation or place out of range reads as score 0.
    return PlaceValid(variation, place) ? ReadU32Le(bytes_, ScoreOffset(variation, place)) : 0;
}

bool SettingsBlock::HighscoreScoreSet(Variation variation, uint32_t place, uint32_t score) {
    if (!PlaceValid(variation, place)) return false;
    WriteU32Le(bytes_, ScoreOffset(variation, place), score);
    return true;
}

std::array<uint8_t, kSettingsSize> SettingsEncode(const SettingsBlock& block, uint32_t seed) {
    const std::span<const uint8_t, kSettingsSize> plain = block.Bytes();
    std::array<uint8_t, kSettingsSize> stored{};
    // The header up to the seed goes out plain. The seed is the caller's argument, not the
    // block's, so each save chooses the keys it scrambles with.
    std::copy_n(plain.begin(), kSettingsSeedOffset, stored.begin());
    WriteU32Le(stored, kSettingsSeedOffset, seed);
    // Front to back: each key comes from the bytes just stored.
    for (uint32_t at = kHighscoresOffset; at < kSettingsSize; ++at)
        stored[at] = static_cast<uint8_t>(plain[at] + ScrambleKey(stored, at));
    return stored;
}

bool SettingsDecode(std::span<const uint8_t> file, SettingsBlock& block) {
    const std::span<uint8_t, kSettingsSize> plain = block.Bytes();
    if (file.size() != kSettingsSize) {
        // A file of the wrong length still yields its header bytes, as far as it has them, and
        // returns false. The lists keep whatever the block held before.
        const size_t taken = std::min<size_t>(file.size(), kSettingsHeaderSize);
        std::copy_n(file.begin(), taken, plain.begin());
        return false;
    }
    // The copied header includes the seed, so ScrambleSeed then returns the file's own seed.
    std::copy_n(file.begin(), kSettingsHeaderSize, plain.begin());
    for (uint32_t at = kHighscoresOffset; at < kSettingsSize; ++at)
        plain[at] = static_cast<uint8_t>(file[at] - ScrambleKey(file, at));
    return true;
}

bool SettingsLoad(SettingsBlock& block, const char* name) {
    const MemBlock file = FileLoad(name);
    if (!file) return false;
    return SettingsDecode(file.Bytes(), block);
}

bool SettingsSave(const SettingsBlock& block, uint32_t seed, const char* name) {
    const std::array<uint8_t, kSettingsSize> stored = SettingsEncode(block, seed);
    // FileReplaceAtomic writes the whole stored block, so the file is either the old one or this
    // one.
    return FileReplaceAtomic(name, stored);
}

bool SettingsExists(const char* name) {
    const OpenFile file(FileOpenRead(name));
    return static_cast<bool>(file);
}

}  // namespace dh
