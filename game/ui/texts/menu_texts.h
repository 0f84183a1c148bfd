// The fixed texts of the menu bar and its pull-downs, in both languages.
//
// Menu texts carry no terminator: an entry's length is its text's. The texts that change at run
// time are kept where they change:
// - the undo and redo entries, "Zug rückgängig machen (12)" / "Undo last (12)", are composed by
//   the histories (Game::historyTexts, game/history_counts.h);
// - the three option entries name what choosing them would do and follow their option
//   (OptionMenuPair below; the automatic turn's texts belong to the rules, game/rules_texts.h);
// - each variation's rules flyout is in variation_rules.h.
#pragma once

#include <cstdint>

#include "game/ui/texts/language.h"
#include "game/variation.h"

namespace dh {

// Bar titles, then the entries of each pull-down and flyout in the order shown.
enum class MenuText : uint8_t {
    // "?"
    TitleHelp,
    About,
    Rules,
    // "Spiel" / "Game" (undo and redo come first, from the histories)
    TitleGame,
    AutomaticEnd,
    NewGame,
    Restart,
    DealChoose,
    HighscoresShow,
    Statistics,
    Quit,
    // "Variationen" / "Variations": two groups and their flyouts
    TitleVariations,
    GroupKlondike,
    GroupSpider,
    Klondike,
    DoubleKlondike,
    WillOTheWisp,
    Spider4,
    Spider2,
    Spider1,
    BlackWidow,
    Spiderette,
    BabySpiderette,
    // "Optionen" / "Options" (the three option entries follow CardSetRandom)
    TitleOptions,
    CardSetNext,
    CardSetPrevious,
    CardSetRandom,
    Language,
    German,
    English,
    // The hint, the last entry of the game menu.
    Hint,
};
inline constexpr uint32_t kMenuTextCount = static_cast<uint32_t>(MenuText::Hint) + 1;

TextPair MenuTextPair(MenuText text);

inline TextBytes TextPick(MenuText text, Language language) {
    return TextPick(MenuTextPair(text), language);
}

// The entry that starts `variation` in the variations flyouts.
MenuText VariationMenuText(Variation variation);

enum class OptionEntry : uint8_t { Zoom, AutoTurn, RoundedBorders, WinnableDeals };

// The entry of an option that is `on` now: it offers to switch it off, and the other way round.
TextPair OptionMenuPair(OptionEntry option, bool on);

inline TextBytes TextPick(OptionEntry option, bool on, Language language) {
    return TextPick(OptionMenuPair(option, on), language);
}

}  // namespace dh
