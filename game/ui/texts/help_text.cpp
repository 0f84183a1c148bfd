/*
 * Keeps the help box's rules and its three lines of keys in German and English as compile-time
 * messages built by Cp437Message. It hands each language pair out through HelpTextPair and
 * HelpKeysTextPair. The rules fill the box's first record and the keys its second, under them.
 */
#include "game/ui/texts/help_text.h"

namespace dh {

namespace {

// Twenty-one lines against the English seventeen. Three empty lines separate the title, the
// foundation rules, the work-pile rules and the note on highlighting.
inline constexpr auto kHelpGerman = Cp437Message<
    "Deckhaven - Spielregeln", "", "Ziel des Spieles ist es, alle Karten in",
    "aufsteigend sortierter Reihenfolge auf die", "vier Kartenstapel (rechts, oben) abzulegen.",
    "Jeder dieser Stapel muss mit einem Ass", "beginnen und kann ausschließlich mit Karten",
    "des gleichen Symbols fortgesetzt werden.", "Die Reihenfolge lautet somit Ass, 2, 3,",
    "... 9, Bube, Dame und schließlich König.", "", "Auf den 7 teilweise verdeckten Stapeln ist",
    "die Reihenfolge umgekehrt. Ein leerer Stapel", "kann vom Spieler nur mit einem König begonnen",
    "werden. Die Farben aufeinander liegender", "(offener) Karten müssen abwechselnd schwarz",
    "und rot sein.", "", "Mögliche Züge werden durch blaues Aufleuchten",
    "angezeigt. Rotes Leuchten zeigt an, dass ein", "Zug nicht möglich ist.">();

// The game's own English, missing full stops included.
inline constexpr auto kHelpEnglish =
    Cp437Message<"Deckhaven - game rules", "", "Your goal is to sort all cards with ascending",
                 "order onto the four (top, right) piles.", "Each of them must start with an ace",
                 "followed only by the same suit", "So, the order is Ace, 2, 3, ... 9,",
                 "Jack, Queen and finally the king.", "", "The reversed order is used on the seven",
                 "partly hidden piles. Here, an empty pile",
                 "must start with a king. Suit does not matter,",
                 "but the color must alternate between black", "and red",
                 "Possible moves will be highlighted with blue",
                 "Impossible moves will be highlighted with red", "">();

// The keys, in three lines under the rules: the parchment has room for no more below the German
// rules.
inline constexpr auto kHelpKeysGerman =
    Cp437Message<"Pfeile, Pos1, Ende, Bild: wählen; Enter: nehmen, ablegen",
                 "Esc: zurück; T: Ziel; A: Autoende; H: Tipp; Leertaste: Pause",
                 "Strg+Z: zurück, Strg+Y: wieder; F1 Regeln, F2 neu, F10 Menü">();
// Each English key line pairs with the German line at the same position and names the same keys in
// the same order.
inline constexpr auto kHelpKeysEnglish =
    Cp437Message<"Arrows, Home, End, PgUp/Dn: choose; Enter: take, put down",
                 "Esc: back; T: to target; A: auto end; H: hint; Space: pause",
                 "Ctrl+Z: undo, Ctrl+Y: redo; F1 rules, F2 new game, F10 menu">();

}  // namespace

// German comes first, matching TextPair's field order. Swapping the two would show each language's
// text under the other language's setting.
TextPair HelpTextPair() {
    return {kHelpGerman, kHelpEnglish};
}

// Same German-first order as HelpTextPair, for the three key lines.
TextPair HelpKeysTextPair() {
    return {kHelpKeysGerman, kHelpKeysEnglish};
}

}  // namespace dh
