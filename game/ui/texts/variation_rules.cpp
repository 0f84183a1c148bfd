/*
 * Holds the rules text of each solitaire variation in German and English, kept as separate lines,
 * one LinesPair per variation, and hands them out by variation through RulesLinesPair. Each text
 * is built at compile time by Cp437Lines and followed by a static_assert on its line count, so
 * adding or dropping a line without updating the number stops the build. All texts share one
 * layout: an indented title, the deck line, a one-space line, then the Goal, Work pile and Source
 * pile sections. Each section is headed by its name and separated from the next by an empty line.
 * The kRules table lists the pairs in Variation order, which differs from the order of the
 * variations menu.
 */
#include "game/ui/texts/variation_rules.h"

#include <array>

namespace dh {

namespace {

// The game's own wording, kept as players know it, slips included: "regardles", and the two
// Spiderettes' texts promise five deals where their stock gives four.

inline constexpr auto kKlondikeRulesGerman =
    Cp437Lines<"                    Regeln für Klondike", "1 Spieldeck (52 Karten)", " ",
               "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
               "Symbol auf die 4 Zielstapel (Rechts, Oben) abgelegt werden.",
               "Start nur mit Ass. Wiederaufnahme möglich.", "",
               "Arbeitsstapel:", "7 teilweise verdeckte Stapel. Aufbau in absteigender",
               "Reihenfolge (König - Ass) mit alternierenden Farben.",
               "Leere Stapel können nur mit einem König begonnen werden.", "",
               "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
               "Karte offen. Wenn der Stapel bei Anwahl leer sein sollte,",
               "werden alle offen gelegten Karten (neben Quellstapel) in",
               "umgekehrter Reihenfolge zum neuen verdeckten Quellstapel.">();
// Eighteen lines: title, deck line, the one-space line, four for the goal, an empty line, four for
// the work piles, an empty line and five for the source pile, headings included. The asserted size
// of starts is one more than the line count.
static_assert(kKlondikeRulesGerman.starts.size() == 18 + 1);

// Its lines need not translate the German ones one to one. Only the total of eighteen is pinned,
// and that keeps both flyouts the same length.
inline constexpr auto kKlondikeRulesEnglish =
    Cp437Lines<"                    Rules for Klondike", "1 deck (52 cards)", " ",
               "Goal:", "Sort all cards with ascending order onto the four (top, right)",
               "piles. Each of them must start with an ace followed only by", "the same suit.", "",
               "Work pile:", "The reversed order is used on the seven partly hidden piles",
               "(King - Ace) suit does not matter, but the color must",
               "alternate between black and red. Start only with a king", "",
               "Source pile:", "Contains all other cards hidden. Select to move the first top",
               "card to the open pile. If the pile is empty all cards from",
               "the open pile will be turned and become the new", "(hidden) source pile.">();
// Pins the English count to the German one, so Klondike's flyout has eighteen lines in either
// language.
static_assert(kKlondikeRulesEnglish.starts.size() == 18 + 1);

// Same text as Klondike except for the deck line (2 decks, 104 cards), eight foundation piles
// instead of four and nine work piles instead of seven. A rule changed in one Klondike text needs
// the same change here.
inline constexpr auto kDoubleKlondikeRulesGerman =
    Cp437Lines<"                    Regeln für Double Klondike", "2 Spieldecks (104 Karten)", " ",
               "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
               "Symbol auf die 8 Zielstapel (Rechts, Oben) abgelegt werden.",
               "Start nur mit Ass. Wiederaufnahme möglich.", "",
               "Arbeitsstapel:", "9 teilweise verdeckte Stapel. Aufbau in absteigender",
               "Reihenfolge (König - Ass) mit alternierenden Farben.",
               "Leere Stapel können nur mit einem König begonnen werden.", "",
               "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
               "Karte offen. Wenn der Stapel bei Anwahl leer sein sollte,",
               "werden alle offen gelegten Karten (neben Quellstapel) in",
               "umgekehrter Reihenfolge zum neuen verdeckten Quellstapel.">();
// Eighteen lines, as for Klondike, since only numbers inside lines differ.
static_assert(kDoubleKlondikeRulesGerman.starts.size() == 18 + 1);

// Mirrors the English Klondike text with the deck, foundation and work-pile numbers changed. Its
// title is indented less than the other titles.
inline constexpr auto kDoubleKlondikeRulesEnglish =
    Cp437Lines<"                 Rules for Double Klondike", "2 decks (104 cards)", " ",
               "Goal:", "Sort all cards with ascending order onto the eight (top, right)",
               "piles. Each of them must start with an ace followed only by", "the same suit.", "",
               "Work pile:", "The reversed order is used on the nine partly hidden piles",
               "(King - Ace) suit does not matter, but the color must",
               "alternate between black and red. Start only with a king", "",
               "Source pile:", "Contains all other cards hidden. Select to move the first top",
               "card to the open pile. If the pile is empty all cards from",
               "the open pile will be turned and become the new", "(hidden) source pile.">();
// Eighteen lines, matching the German Double Klondike text.
static_assert(kDoubleKlondikeRulesEnglish.starts.size() == 18 + 1);

// Shares every line after the title and deck line with the Spiderette text, whose deck line points
// back here. The fourth line under the source heading covers the last deal, which reaches only the
// first three work piles.
inline constexpr auto kWillOTheWispRulesGerman = Cp437Lines<
    "                    Regeln für Will o the Wisp", "1 Spieldeck (52 Karten) ähnlich Spiderette",
    " ", "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
    "Symbol sortiert werden. Sortierte Elemente (König - Ass)", "werden automatisch entfernt.", "",
    "Arbeitsstapel:", "7 teilweise verdeckte Stapel. Karten in Reihe und mit",
    "gleichem Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.",
    "", "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich",
    "der letzte Zug bedient nur die ersten 3 Arbeitsstapel.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Eighteen lines: the seventeen-line Spider layout plus the line on the shortened last deal.
static_assert(kWillOTheWispRulesGerman.starts.size() == 18 + 1);

// Like the German text, it has four lines under the source heading, one more than the Spider
// texts, which brings its count to eighteen.
inline constexpr auto kWillOTheWispRulesEnglish =
    Cp437Lines<"                    Rules for Will o the Wisp",
               "1 deck (52 cards) similar to Spiderette", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "but only rows in suit are movable. You can start an", "empty pile with any card.",
               "", "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only 3 cards are dealt in the last step.",
               "Only available if all work piles have at least one card.">();
// Eighteen lines, so the English and German Will o the Wisp flyouts have equal length.
static_assert(kWillOTheWispRulesEnglish.starts.size() == 18 + 1);

// The seventeen-line layout of the two-deck Spider texts: three lines under the source heading,
// with no separate line for a last deal.
inline constexpr auto kSpider4RulesGerman = Cp437Lines<
    "                    Regeln für Spider",
    "2 Spieldecks (104 Karten) - schwerste klassische Variante", " ",
    "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
    "Symbol sortiert werden. Sortierte Elemente (König - Ass)", "werden automatisch entfernt.", "",
    "Arbeitsstapel:", "10 teilweise verdeckte Stapel. Karten in Reihe mit gleichem",
    "Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.", "",
    "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Seventeen lines, one fewer than Klondike, because the source section has three lines below its
// heading instead of four.
static_assert(kSpider4RulesGerman.starts.size() == 17 + 1);

// The English texts for Spider with four, two and one suits share their goal and source sections
// word for word. Only the title, the deck line and, for one suit, a work-pile line differ.
inline constexpr auto kSpider4RulesEnglish =
    Cp437Lines<"                    Rules for Spider",
               "2 decks (104 cards) - hardest classical version", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "but only rows in suit are movable. You can start an", "empty pile with any card.",
               "", "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only available if all work piles have at least one card.">();
// Seventeen lines, matching the German Spider text.
static_assert(kSpider4RulesEnglish.starts.size() == 17 + 1);

// Differs from the four-suit German text only in its title and deck line, so a change to the
// shared sections belongs in both.
inline constexpr auto kSpider2RulesGerman = Cp437Lines<
    "                    Regeln für Spider (2 Symbole)",
    "2 Spieldecks (104 Karten) - leichter, da nur zwei Symbole", " ",
    "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
    "Symbol sortiert werden. Sortierte Elemente (König - Ass)", "werden automatisch entfernt.", "",
    "Arbeitsstapel:", "10 teilweise verdeckte Stapel. Karten in Reihe mit gleichem",
    "Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.", "",
    "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Seventeen lines, like the four-suit text it follows.
static_assert(kSpider2RulesGerman.starts.size() == 17 + 1);

// Same body as the four-suit English text. The title and deck line name the two suits.
inline constexpr auto kSpider2RulesEnglish =
    Cp437Lines<"                    Rules for Spider (2 suits)",
               "2 decks (104 cards) - easier with only two suits", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "but only rows in suit are movable. You can start an", "empty pile with any card.",
               "", "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only available if all work piles have at least one card.">();
// Seventeen lines, matching the German two-suit text.
static_assert(kSpider2RulesEnglish.starts.size() == 17 + 1);

// Its work-pile section adds a remark that only one suit exists. The count stays seventeen because
// the remark fits on an existing line.
inline constexpr auto kSpider1RulesGerman =
    Cp437Lines<"                    Regeln für Spider (1 Symbol)",
               "2 Spieldecks (104 Karten) - eher leicht, da nur ein Symbol", " ",
               "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
               "Symbol sortiert werden. Sortierte Elemente (König - Ass)",
               "werden automatisch entfernt.", "",
               "Arbeitsstapel:", "10 teilweise verdeckte Stapel. Karten in Reihe mit gleichem",
               "Symbol (es gibt nur eines) können bewegt werden.",
               "Leere Stapel können mit jeder Karte begonnen werden.", "",
               "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
               "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich.",
               "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Seventeen lines, the same as the other two-deck Spider texts.
static_assert(kSpider1RulesGerman.starts.size() == 17 + 1);

// Its work-pile line lets all rows in order move, not only rows in suit. That is the only body
// line where it differs from the other English Spider texts.
inline constexpr auto kSpider1RulesEnglish =
    Cp437Lines<"                    Rules for Spider (1 suit)",
               "2 decks (104 cards) - easiest with only one suit", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "ALL rows in order are movable. You can start an", "empty pile with any card.", "",
               "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only available if all work piles have at least one card.">();
// Seventeen lines, matching the German one-suit text.
static_assert(kSpider1RulesEnglish.starts.size() == 17 + 1);

// Drops the suit from both the goal and the moves: sorted rows from king to ace are removed
// whatever their suit, and rows of any suit may be moved.
inline constexpr auto kBlackWidowRulesGerman = Cp437Lines<
    "                    Regeln für Black Widow",
    "2 Spieldecks (104 Karten) - eher leicht, da Symbol egal", " ",
    "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge sortiert",
    "werden. Sortierte Elemente (König - Ass) egal welches Symbol", "werden automatisch entfernt.",
    "", "Arbeitsstapel:", "10 teilweise verdeckte Stapel. Karten in Reihe egal welches",
    "Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.", "",
    "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Seventeen lines, like the other two-deck Spider texts.
static_assert(kBlackWidowRulesGerman.starts.size() == 17 + 1);

// The goal section states that suit does not matter, and the work-pile line lets all ordered rows
// move.
inline constexpr auto kBlackWidowRulesEnglish =
    Cp437Lines<"                    Rules for Black Widow",
               "2 decks (104 cards) - easy, as suit does not matter", " ",
               "Goal:", "Sort all cards with descending order. Suit does not matter.",
               "Rows in order (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "ALL ordered rows are movable. You can start an", "empty pile with any card.", "",
               "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only available if all work piles have at least one card.">();
// Seventeen lines, matching the German Black Widow text.
static_assert(kBlackWidowRulesEnglish.starts.size() == 17 + 1);

// Identical to the German Will o the Wisp text from the one-space line on. Only the title and the
// deck line, which names Will o the Wisp, differ.
inline constexpr auto kSpideretteRulesGerman = Cp437Lines<
    "                    Regeln für Spiderette", "1 Spieldeck (52 Karten) ähnlich Will o the Wisp",
    " ", "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
    "Symbol sortiert werden. Sortierte Elemente (König - Ass)", "werden automatisch entfernt.", "",
    "Arbeitsstapel:", "7 teilweise verdeckte Stapel. Karten in Reihe und mit",
    "gleichem Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.",
    "", "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich",
    "der letzte Zug bedient nur die ersten 3 Arbeitsstapel.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Eighteen lines, counting the line on the last deal's three work piles.
static_assert(kSpideretteRulesGerman.starts.size() == 18 + 1);

// Identical to the English Will o the Wisp text below the deck line.
inline constexpr auto kSpideretteRulesEnglish =
    Cp437Lines<"                    Rules for Spiderette",
               "1 deck (52 cards) similar to Will o the Wisp", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "but only rows in suit are movable. You can start an", "empty pile with any card.",
               "", "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only 3 cards are dealt in the last step.",
               "Only available if all work piles have at least one card.">();
// Eighteen lines, matching the German Spiderette text.
static_assert(kSpideretteRulesEnglish.starts.size() == 18 + 1);

// Spiderette's layout, but its work-pile lines let rows of any suit move, as Black Widow's do.
inline constexpr auto kBabySpideretteRulesGerman = Cp437Lines<
    "                    Regeln für Baby Spiderette",
    "1 Spieldeck (52 Karten) - leichtere Version von Spiderette", " ",
    "Ziel:", "Alle Karten müssen in aufsteigender Reihenfolge und gleichem",
    "Symbol sortiert werden. Sortierte Elemente (König - Ass)", "werden automatisch entfernt.", "",
    "Arbeitsstapel:", "7 teilweise verdeckte Stapel. Karten in Reihe egal welches",
    "Symbol können bewegt werden.", "Leere Stapel können mit jeder Karte begonnen werden.", "",
    "Quellstapel:", "Enthält alle übrigen verdeckten Karten. Anwahl legt eine",
    "Karte auf jeden Arbeitsstapel. Insgesamt 5 mal möglich",
    "der letzte Zug bedient nur die ersten 3 Arbeitsstapel.",
    "Nur möglich wenn jeder Arbeitsstapel mind. 1 Karte enthält.">();
// Eighteen lines, with four under the source heading as in Spiderette.
static_assert(kBabySpideretteRulesGerman.starts.size() == 18 + 1);

// Spiderette's English text, with the work-pile line on ordered rows worded as in Black Widow's
// text.
inline constexpr auto kBabySpideretteRulesEnglish =
    Cp437Lines<"                    Rules for Baby Spiderette",
               "1 deck (52 cards) - easy Version of Spiderette", " ",
               "Goal:", "Sort all cards with descending order and same suit.",
               "Rows in order and suit (King - Ace) will be removed", "automatically.", "",
               "Work pile:", "Sort cards regardles of suit in descending order,",
               "ALL ordered rows are movable. You can start an", "empty pile with any card.", "",
               "Source pile:", "Contains all other cards hidden. Selection will deal",
               "one card to any work pile. This is available only 5 times.",
               "Only 3 cards are dealt in the last step.",
               "Only available if all work piles have at least one card.">();
// Eighteen lines, matching the German Baby Spiderette text.
static_assert(kBabySpideretteRulesEnglish.starts.size() == 18 + 1);
// In the order of Variation.
constexpr std::array<LinesPair, kVariationCount> kRules{{
    {kKlondikeRulesGerman, kKlondikeRulesEnglish},
    {kSpider4RulesGerman, kSpider4RulesEnglish},
    {kSpider1RulesGerman, kSpider1RulesEnglish},
    {kSpider2RulesGerman, kSpider2RulesEnglish},
    {kBlackWidowRulesGerman, kBlackWidowRulesEnglish},
    {kSpideretteRulesGerman, kSpideretteRulesEnglish},
    {kBabySpideretteRulesGerman, kBabySpideretteRulesEnglish},
    {kDoubleKlondikeRulesGerman, kDoubleKlondikeRulesEnglish},
    {kWillOTheWispRulesGerman, kWillOTheWispRulesEnglish},
}};

}  // namespace

// Indexes kRules by the variation's numeric value, so the table must follow Variation's order.
// Index 0 gives Klondike, 7 gives Double Klondike and 8 gives Will o the Wisp.
LinesPair RulesLinesPair(Variation variation) {
    const auto index = static_cast<std::size_t>(variation);
    // A value at or past the table's end gives a default-constructed pair rather than reading
    // outside the array.
    if (index >= kRules.size()) return {};
    return kRules[index];
}

}  // namespace dh
