// The language of the shown texts, and the choice of one text of a German and English pair.
//
// Every text the game shows exists twice. A place that shows a text holds both (a TextPair, or a
// LinesPair for a menu flyout) and picks one with TextPick each time it is about to show it, from
// the LanguageState that the game owns and passes down: nothing here is global. So a switch of
// the language takes effect with the next dialog, menu opening or hint by itself.
//
// The status line in the title bar is the exception: it stays on the screen, so LanguageSet
// raises a note that it must be shown again in the new language, and whoever draws the title bar
// takes the note (StatusLineRefreshTake) and does so. Saving the settings after a switch is the
// caller's as well: the language commands save, the first-start dialog does not.
#pragma once

#include <cstdint>

#include "game/language.h"
#include "game/text_lines.h"

namespace dh {

struct LanguageState {
    Language language = Language::German;
    // Raised by LanguageSet until the title bar has shown the status line of `language`.
    bool statusLineRefreshDue = false;
};

// Switches the shown texts to `language` and notes that the status line must follow.
void LanguageSet(LanguageState& state, Language language);

// True once after each LanguageSet: the status line is to be shown in the current language now.
bool StatusLineRefreshTake(LanguageState& state);

// The language byte of the settings: 0 German, 1 English. Any other value (a damaged file) reads
// as German, the language of a first start, rather than indexing past the pair.
Language LanguageFromByte(uint8_t byte);
uint8_t LanguageByte(Language language);

struct TextPair {
    TextBytes german;
    TextBytes english;
};

struct LinesPair {
    LinesView german;
    LinesView english;
};

constexpr TextBytes TextPick(const TextPair& pair, Language language) {
    return language == Language::English ? pair.english : pair.german;
}

constexpr LinesView TextPick(const LinesPair& pair, Language language) {
    return language == Language::English ? pair.english : pair.german;
}

}  // namespace dh
