#include "game/ui/texts/help_text.h"

namespace dh {

namespace {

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

// The keys, in a box of their own under the rules: every move and command without the mouse.
inline constexpr auto kHelpKeysGerman =
    Cp437Message<"Tasten:", "Pfeile, Pos1, Ende, Bild auf/ab: Stapel und Karte",
                 "Enter: Karten aufnehmen, ablegen, Karte ziehen",
                 "Esc: aufgenommene Karten zurück, sonst Ende",
                 "T: Karte auf einen Zielstapel, A: automatisches Ende",
                 "Strg+Z: Zug zurück, Strg+Y: Zug wiederholen",
                 "F1: Regeln, F2: neues Spiel, F10: Menü, Leertaste: Pause">();
inline constexpr auto kHelpKeysEnglish =
    Cp437Message<"Keys:", "Arrows, Home, End, Page Up/Down: pile and card",
                 "Enter: pick up cards, put them down, draw a card",
                 "Esc: picked-up cards back, else quit",
                 "T: card to a target pile, A: automatic end", "Ctrl+Z: undo, Ctrl+Y: redo",
                 "F1: rules, F2: new game, F10: menu, Space: pause">();

}  // namespace

TextPair HelpTextPair() {
    return {kHelpGerman, kHelpEnglish};
}

TextPair HelpKeysTextPair() {
    return {kHelpKeysGerman, kHelpKeysEnglish};
}

}  // namespace dh
