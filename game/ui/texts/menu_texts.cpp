/*
 * Keeps the fixed menu texts as compile-time strings built by Cp437 and pairs them German-first in
 * kMenuTexts, which MenuTextPair indexes by MenuText. kVariationEntries maps each Variation to its
 * flyout entry, because Variation and the menu list the variations in different orders.
 * OptionMenuPair picks an option's texts at call time from the option's current state, taking the
 * automatic turn's pair from the rules texts. Names that read the same in both languages, such as
 * most variation names, fill both halves of their pair with one constant.
 */
#include "game/ui/texts/menu_texts.h"

#include <array>

#include "game/cp437.h"
#include "game/rules_texts.h"

namespace dh {

namespace {

// Used for both halves of the help title's pair, since the title is the same in either language.
inline constexpr auto kQuestionMark = Cp437<"?">();
inline constexpr auto kAboutEntryGerman = Cp437<"Über Deckhaven">();
inline constexpr auto kAboutEntryEnglish = Cp437<"About Deckhaven">();
inline constexpr auto kRulesGerman = Cp437<"Hilfe - Spielregeln">();
inline constexpr auto kRulesEnglish = Cp437<"Help - game rules">();

inline constexpr auto kGameGerman = Cp437<"Spiel">();
inline constexpr auto kGameEnglish = Cp437<"Game">();
inline constexpr auto kAutomaticEndGerman = Cp437<"automatisches Ende">();
inline constexpr auto kAutomaticEndEnglish = Cp437<"Automatic end">();
inline constexpr auto kNewGameGerman = Cp437<"Karten neu geben">();
inline constexpr auto kNewGameEnglish = Cp437<"New Game">();
inline constexpr auto kRestartGerman = Cp437<"Dieses Spiel neu beginnen">();
inline constexpr auto kRestartEnglish = Cp437<"Restart this deal">();
inline constexpr auto kDealChooseGerman = Cp437<"Spiel Nummer wählen...">();
inline constexpr auto kDealChooseEnglish = Cp437<"Choose deal number...">();
inline constexpr auto kStatisticsGerman = Cp437<"Statistik">();
inline constexpr auto kStatisticsEnglish = Cp437<"Statistics">();
inline constexpr auto kHighscoresGerman = Cp437<"Siegerliste zeigen">();
inline constexpr auto kHighscoresEnglish = Cp437<"Show highscore">();
inline constexpr auto kQuitGerman = Cp437<"Beenden">();
inline constexpr auto kQuitEnglish = Cp437<"Quit">();
inline constexpr auto kHintGerman = Cp437<"Tipp">();
inline constexpr auto kHintEnglish = Cp437<"Hint">();

inline constexpr auto kVariationsGerman = Cp437<"Variationen">();
inline constexpr auto kVariationsEnglish = Cp437<"Variations">();
// Klondike appears twice in kMenuTexts, as the group entry and as the first variation of its
// flyout, so one constant keeps both spellings equal.
inline constexpr auto kKlondike = Cp437<"Klondike">();
inline constexpr auto kSpider = Cp437<"Spider">();
inline constexpr auto kDoubleKlondike = Cp437<"Double Klondike">();
inline constexpr auto kWillOTheWisp = Cp437<"Will o the Wisp">();
// Unlike the one-word names around them, the Spider flyout entries name their suit count and
// differ by language.
inline constexpr auto kSpider4German = Cp437<"Spider (4 Symbole)">();
inline constexpr auto kSpider4English = Cp437<"Spider (4 Suits)">();
inline constexpr auto kSpider2German = Cp437<"Spider (2 Symbole)">();
inline constexpr auto kSpider2English = Cp437<"Spider (2 Suits)">();
inline constexpr auto kSpider1German = Cp437<"Spider (1 Symbol)">();
inline constexpr auto kSpider1English = Cp437<"Spider (1 Suit)">();
inline constexpr auto kBlackWidow = Cp437<"Black Widow">();
inline constexpr auto kSpiderette = Cp437<"Spiderette">();
inline constexpr auto kBabySpiderette = Cp437<"Baby Spiderette">();

inline constexpr auto kOptionsGerman = Cp437<"Optionen">();
inline constexpr auto kOptionsEnglish = Cp437<"Options">();
inline constexpr auto kCardSetNextGerman = Cp437<"nächsten Kartenset laden">();
inline constexpr auto kCardSetNextEnglish = Cp437<"Load next cardset">();
inline constexpr auto kCardSetPreviousGerman = Cp437<"vorigen Kartenset laden">();
inline constexpr auto kCardSetPreviousEnglish = Cp437<"Load previous cardset">();
inline constexpr auto kCardSetRandomGerman = Cp437<"Zufällig einen Kartenset laden">();
inline constexpr auto kCardSetRandomEnglish = Cp437<"Load random cardset">();
inline constexpr auto kLanguageGerman = Cp437<"Sprache">();
inline constexpr auto kLanguageEnglish = Cp437<"Language">();
// Each language is offered in its own words, whichever language is shown.
inline constexpr auto kDeutsch = Cp437<"Deutsch">();
inline constexpr auto kEnglish = Cp437<"English">();

// In the order of MenuText.
constexpr std::array<TextPair, kMenuTextCount> kMenuTexts{{
    {kQuestionMark, kQuestionMark},
    {kAboutEntryGerman, kAboutEntryEnglish},
    {kRulesGerman, kRulesEnglish},
    {kGameGerman, kGameEnglish},
    {kAutomaticEndGerman, kAutomaticEndEnglish},
    {kNewGameGerman, kNewGameEnglish},
    {kRestartGerman, kRestartEnglish},
    {kDealChooseGerman, kDealChooseEnglish},
    {kHighscoresGerman, kHighscoresEnglish},
    {kStatisticsGerman, kStatisticsEnglish},
    {kQuitGerman, kQuitEnglish},
    {kVariationsGerman, kVariationsEnglish},
    {kKlondike, kKlondike},
    {kSpider, kSpider},
    {kKlondike, kKlondike},
    {kDoubleKlondike, kDoubleKlondike},
    {kWillOTheWisp, kWillOTheWisp},
    {kSpider4German, kSpider4English},
    {kSpider2German, kSpider2English},
    {kSpider1German, kSpider1English},
    {kBlackWidow, kBlackWidow},
    {kSpiderette, kSpiderette},
    {kBabySpiderette, kBabySpiderette},
    {kOptionsGerman, kOptionsEnglish},
    {kCardSetNextGerman, kCardSetNextEnglish},
    {kCardSetPreviousGerman, kCardSetPreviousEnglish},
    {kCardSetRandomGerman, kCardSetRandomEnglish},
    {kLanguageGerman, kLanguageEnglish},
    {kDeutsch, kDeutsch},
    {kEnglish, kEnglish},
    {kHintGerman, kHintEnglish},
}};

// In the order of Variation.
constexpr std::array<MenuText, kVariationCount> kVariationEntries{
    MenuText::Klondike,       MenuText::Spider4,        MenuText::Spider1,
    MenuText::Spider2,        MenuText::BlackWidow,     MenuText::Spiderette,
    MenuText::BabySpiderette, MenuText::DoubleKlondike, MenuText::WillOTheWisp,
};

// Each option has an off text and an on text. OptionMenuPair returns the off text while the option
// is on.
inline constexpr auto kZoomOffGerman = Cp437<"Zooming aufgehobener Karten ausschalten">();
inline constexpr auto kZoomOnGerman = Cp437<"Zooming aufgehobener Karten anschalten">();
inline constexpr auto kZoomOffEnglish = Cp437<"Switch zooming off">();
inline constexpr auto kZoomOnEnglish = Cp437<"Switch zooming on">();
inline constexpr auto kBordersOffGerman = Cp437<"abgerundete Kartenränder ausschalten">();
inline constexpr auto kBordersOnGerman = Cp437<"abgerundete Kartenränder anschalten">();
inline constexpr auto kBordersOffEnglish = Cp437<"Switch round card borders off">();
inline constexpr auto kBordersOnEnglish = Cp437<"Switch round card borders on">();
// Winnable-deal entries, split into off and on texts in the same way as zoom and borders.
inline constexpr auto kWinnableOffGerman = Cp437<"nur gewinnbare Spiele geben ausschalten">();
inline constexpr auto kWinnableOnGerman = Cp437<"nur gewinnbare Spiele geben anschalten">();
inline constexpr auto kWinnableOffEnglish = Cp437<"Switch winnable deals only off">();
inline constexpr auto kWinnableOnEnglish = Cp437<"Switch winnable deals only on">();

}  // namespace

// Indexes kMenuTexts by the enum's value, so the table's rows must stay in MenuText order. With 31
// rows for 31 enumerators, MenuText::Hint (value 30) reads the last row. A missing row would still
// compile, but it would shift every later entry and leave the last one value-initialised.
TextPair MenuTextPair(MenuText text) {
    const auto index = static_cast<std::size_t>(text);
    // A cast value past the table gives a default-constructed pair instead of reading outside the
    // array.
    if (index >= kMenuTexts.size()) return {};
    return kMenuTexts[index];
}

// Maps through kVariationEntries because Variation's order differs from the flyout's. For example,
// Variation value 2 gives MenuText::Spider1, even though Spider1 comes after Spider4 and Spider2
// in the flyout.
MenuText VariationMenuText(Variation variation) {
    const auto index = static_cast<std::size_t>(variation);
    // Out-of-range values fall back to the Klondike entry.
    if (index >= kVariationEntries.size()) return MenuText::Klondike;
    return kVariationEntries[index];
}

// For example, Zoom with on true returns the pair whose English half is "Switch zooming off".
TextPair OptionMenuPair(OptionEntry option, bool on) {
    switch (option) {
        case OptionEntry::Zoom:
            if (on) return {kZoomOffGerman, kZoomOffEnglish};
            return {kZoomOnGerman, kZoomOnEnglish};
        case OptionEntry::AutoTurn:
            // The automatic turn's entries come from AutoTurnMenuText, called once per language
            // with the same state. This case therefore builds its pair from two calls rather than
            // from constants in this file.
            return {AutoTurnMenuText(on, Language::German),
                    AutoTurnMenuText(on, Language::English)};
        case OptionEntry::RoundedBorders:
            if (on) return {kBordersOffGerman, kBordersOffEnglish};
            return {kBordersOnGerman, kBordersOnEnglish};
        case OptionEntry::WinnableDeals:
            if (on) return {kWinnableOffGerman, kWinnableOffEnglish};
            return {kWinnableOnGerman, kWinnableOnEnglish};
    }
    // Every case above returns, so this line is reached only for a value outside the four
    // enumerators. It gives a default-constructed pair.
    return {};
}

}  // namespace dh
