// The texts of the message boxes and of the first-start dialog, in both languages.
//
// Each is a message as the boxes draw it: lines broken by a carriage return (0x0D), closed by a
// zero byte, a carriage return at the end giving an empty last line. The highscore list is built
// at run time from four records; the fixed ones are here (title, places) and so are the heads of
// the two columns that are filled from the list (HighscoreHeadPair).
#pragma once

#include <cstdint>

#include "game/ui/texts/language.h"

namespace dh {

enum class DialogText : uint8_t {
    About,
    Help,
    // A row cannot be dealt while a work pile is empty (the text belongs to the rules,
    // game/rules_texts.h).
    DealWarning,
    // The game is won and the score enters the list: the name is typed on the line below.
    VictoryNameEntry,
    // The game is won, but the score is not above the list's tenth.
    VictoryNoEntry,
    // The highscore list's first record: its title and two line breaks.
    HighscoreTitle,
    // The highscore list's column of places: its head, an empty line, then "1" to "10".
    HighscorePlaces,
    // The first-start dialog's two records: the question, then (lower down) the keys.
    InstallQuestion,
    InstallKeys,
    // The installation's progress, above a record naming the file being copied.
    InstallProgress,
    // Below the input line, after Enter on a destination the installation cannot take.
    InstallRefused,
    // The help box's second record, under the rules: the keys of the game.
    HelpKeys,
    // The deal-number box: its title and keys, the number typed on the line below.
    DealNumberEntry,
    // The statistics box: its title (the variation's name follows on the line below), the column
    // of what each figure is, and the key that resets them.
    StatisticsTitle,
    StatisticsLabels,
    StatisticsKeys,
    // The hint asked on a position that the solver has proved lost.
    HintLost,
};
inline constexpr uint32_t kDialogTextCount = static_cast<uint32_t>(DialogText::HintLost) + 1;

TextPair DialogTextPair(DialogText text);

inline TextBytes TextPick(DialogText text, Language language) {
    return TextPick(DialogTextPair(text), language);
}

// The heads of the highscore list's name and score columns, without terminator: each column is
// its head, two carriage returns, the ten values broken by carriage returns, and a zero byte.
enum class HighscoreHead : uint8_t { Name, Points };

TextPair HighscoreHeadPair(HighscoreHead head);

inline TextBytes TextPick(HighscoreHead head, Language language) {
    return TextPick(HighscoreHeadPair(head), language);
}

}  // namespace dh
