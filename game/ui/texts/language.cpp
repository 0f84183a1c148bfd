/*
 * Stores the chosen language and marks the status line for redraw. StatusLineRefreshTake reports
 * that mark once and clears it. Any stored byte other than English's reads as German.
 */
#include "game/ui/texts/language.h"

namespace dh {

void LanguageSet(LanguageState& state, Language language) {
    state.language = language;
    state.statusLineRefreshDue = true;
}

bool StatusLineRefreshTake(LanguageState& state) {
    const bool due = state.statusLineRefreshDue;
    state.statusLineRefreshDue = false;
    return due;
}

Language LanguageFromByte(uint8_t byte) {
    return byte == static_cast<uint8_t>(Language::English) ? Language::English : Language::German;
}

uint8_t LanguageByte(Language language) {
    return static_cast<uint8_t>(language);
}

}  // namespace dh
