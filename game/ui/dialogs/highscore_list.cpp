/*
 * Reads and updates the highscore places of a settings block and renders them as dialog text.
 * HighscoreQualifies and HighscoreInsert work only through SettingsBlock's score and name
 * accessors. Each column builder starts with a head from TextPick and a break, then puts a break
 * before every place's value. This yields the empty line under the head, and the text never ends
 * in a break. ColumnAppend cuts whatever does not fit and keeps the zero after the last byte.
 */
#include "game/ui/dialogs/highscore_list.h"

#include <algorithm>
#include <charconv>

#include "game/ui/texts/dialog_texts.h"
#include "platform/bytes.h"

namespace dh {

namespace {

// Appends what fits and keeps room for the terminator.
void ColumnAppend(HighscoreColumn& column, std::span<const uint8_t> bytes) {
    // Room excludes the byte kept for the terminator. Example: with 256 bytes and length 250, room
    // is 5, and a 20-byte name is cut to its first 5 bytes.
    const uint32_t room = static_cast<uint32_t>(column.bytes.size()) - 1 - column.length;
    const uint32_t n = std::min<uint32_t>(room, static_cast<uint32_t>(bytes.size()));
    std::copy_n(bytes.begin(), n, column.bytes.begin() + column.length);
    column.length += n;
    column.bytes[column.length] = 0;
}

void ColumnBreak(HighscoreColumn& column) {
    constexpr uint8_t kBreak[] = {13};
    ColumnAppend(column, kBreak);
}

HighscoreColumn ColumnStart(HighscoreHead head, Language language) {
    HighscoreColumn column;
    ColumnAppend(column, TextPick(head, language));
    ColumnBreak(column);
    return column;
}

}  // namespace

bool HighscoreQualifies(const SettingsBlock& settings, Variation variation, uint32_t score) {
    // Only the last place is compared; an equal score fails, so a tie never enters.
    return score > settings.HighscoreScore(variation, kHighscorePlaces - 1);
}

uint32_t HighscoreInsert(SettingsBlock& settings, Variation variation, uint32_t score,
                         std::span<const uint8_t> name) {
    // Cut to 20 bytes first and then at the first zero, so a 30-byte name without a zero keeps its
    // first 20 bytes.
    name = name.first(std::min<size_t>(name.size(), kHighscoreNameSize));
    name = BytesBeforeZero(name);
    uint32_t place = kHighscorePlaces;
    // Moves up while the place above scores less, stopping under the first score at least as high.
    // Example: scores 900, 500, 500, 300 and a new 500 stop at place 3.
    while (place > 0 && settings.HighscoreScore(variation, place - 1) < score)
        --place;
    // A score no higher than the last place's leaves place at 10; nothing is changed and 10 is
    // returned.
    if (place >= kHighscorePlaces) return place;
    // Runs from the bottom up, so each place is overwritten only after its old contents have moved
    // one place down; the last place's entry is the one lost.
    for (uint32_t below = kHighscorePlaces - 1; below > place; --below) {
        // Copied out first: the two places share the block.
        const std::span<const uint8_t> above = settings.HighscoreName(variation, below - 1);
        std::array<uint8_t, kHighscoreNameSize> moved{};
        std::copy(above.begin(), above.end(), moved.begin());
        settings.HighscoreNameSet(variation, below, std::span(moved).first(above.size()));
        settings.HighscoreScoreSet(variation, below, settings.HighscoreScore(variation, below - 1));
    }
    settings.HighscoreNameSet(variation, place, name);
    settings.HighscoreScoreSet(variation, place, score);
    return place;
}

HighscoreColumn HighscoreNamesColumn(const SettingsBlock& settings, Variation variation,
                                     Language language) {
    HighscoreColumn column = ColumnStart(HighscoreHead::Name, language);
    for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
        ColumnBreak(column);
        // A name is one line whatever a damaged file holds: a carriage return in it would break
        // the column and shift every name below it away from its score.
        std::array<uint8_t, kHighscoreNameSize> shown{};
        const std::span<const uint8_t> name = settings.HighscoreName(variation, place);
        // Limits the copy to the 20-byte buffer in case the stored name is longer.
        const size_t length = std::min(name.size(), shown.size());
        std::transform(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length),
                       shown.begin(), [](uint8_t c) { return c < 0x20 ? uint8_t{' '} : c; });
        ColumnAppend(column, std::span(shown).first(length));
    }
    return column;
}

HighscoreColumn HighscoreScoresColumn(const SettingsBlock& settings, Variation variation,
                                      Language language) {
    HighscoreColumn column = ColumnStart(HighscoreHead::Points, language);
    for (uint32_t place = 0; place < kHighscorePlaces; ++place) {
        ColumnBreak(column);
        // Ten characters hold any uint32_t in decimal, so to_chars always fits and its ptr marks
        // the end of the digits.
        std::array<char, 10> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       settings.HighscoreScore(variation, place))
                             .ptr;
        ColumnAppend(column, std::span(reinterpret_cast<const uint8_t*>(digits.data()),
                                       static_cast<size_t>(end - digits.data())));
    }
    return column;
}

}  // namespace dh
