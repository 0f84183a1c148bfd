// One text of a German and English pair, picked by the language.
//
// Every text the game shows exists twice. A place that shows a text holds both (a TextPair, or a
// LinesPair for a menu flyout) and picks one with TextPick each time it is about to show it, in
// the language the settings hold (SettingsBlock::TextLanguage): nothing here is global, and a
// switch of the language reaches the next dialog, menu opening or hint by itself. Only the status
// line in the title bar stays on the screen, so the language command shows it again at once.
#pragma once

#include "game/language.h"
#include "game/text_lines.h"

namespace dh {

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
