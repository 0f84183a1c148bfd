/*
 * Holds the dialog texts in German and English as compile-time constants and hands them out as
 * pairs, German first, for the caller to pick by language. DialogTextPair maps each DialogText to
 * its pair. It takes the help text, the help keys and the deal warning from the modules that own
 * them rather than from this file. HighscoreHeadPair does the same for the highscore list's column
 * heads.
 */
#include "game/ui/texts/dialog_texts.h"

#include <array>

#include "game/cp437.h"
#include "game/rules_texts.h"
#include "game/ui/texts/help_text.h"

namespace dh {

namespace {

// The maker and the author are this program's own; only the two middle lines differ by language.
inline constexpr auto kAboutBoxGerman =
    Cp437Message<"Deckhaven (V1.04ß)", "", "(c) 2004 Deckhaven developers", "",
                 "deckhaven.example.org", "team@deckhaven.example.org", "",
                 "Programmierung, Grafik, Konzeption", "von", "Deckhaven developers">();
// The English box repeats the German lines except the two middle ones, so only those lines need
// matching when the texts change.
inline constexpr auto kAboutBoxEnglish =
    Cp437Message<"Deckhaven (V1.04ß)", "", "(c) 2004 Deckhaven developers", "",
                 "deckhaven.example.org", "team@deckhaven.example.org", "",
                 "Programmierung, graphic, concept", "by", "Deckhaven developers">();

// This pair and the next are the two endings of a win: one with a name to enter, one without.
// Which is shown is up to the caller.
inline constexpr auto kVictoryEntryGerman =
    Cp437Message<"Gratulation", "", "Sie haben gewonnen.", "Bitte geben Sie Ihren Namen hier ein",
                 "(Eingabetaste [Enter] zur Bestätigung drücken)", "">();
inline constexpr auto kVictoryEntryEnglish =
    Cp437Message<"Congratulations", "", "You have won.", "Please enter your name here",
                 "(Press Enter to confirm)", "">();

inline constexpr auto kVictoryNoEntryGerman =
    Cp437Message<"Gratulation", "", "Sie haben gewonnen.", "", "Leider reicht Ihr Punktestand",
                 "nicht für einen Eintrag", "in der Siegerliste", "", "Versuchen Sie es",
                 "am Besten gleich nochmal!", "">();
inline constexpr auto kVictoryNoEntryEnglish =
    Cp437Message<"Congratulations", "", "You have won.", "", "Unfortunately your score",
                 "is not high enough to", "enter the list", "", "Try again", "">();

// The places text is a heading, a blank line and the ranks 1 to 10, one per line.
inline constexpr auto kHighscoreTitleGerman = Cp437Message<"Siegerliste", "", "">();
inline constexpr auto kHighscoreTitleEnglish = Cp437Message<"Highscore", "", "">();
inline constexpr auto kPlacesGerman =
    Cp437Message<"Platz", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10">();
inline constexpr auto kPlacesEnglish =
    Cp437Message<"Rank", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10">();

// The four installation pairs follow the installer's steps: asking for the folder, the keys that
// answer it, progress, and refusal of the folder given.
inline constexpr auto kInstallQuestionGerman =
    Cp437Message<"Installation", "", "Wohin soll Deckhaven installiert", "werden", "", "">();
inline constexpr auto kInstallQuestionEnglish =
    Cp437Message<"Installation", "", "Enter the destination directory for", "Deckhaven", "", "">();
inline constexpr auto kInstallKeysGerman =
    Cp437Message<"ESC = Installation abbrechen", "Enter = Zielverzeichnis bestätigen", "">();
inline constexpr auto kInstallKeysEnglish =
    Cp437Message<"ESC = abort installation", "Enter = confirm destination directory", "">();
inline constexpr auto kInstallProgressGerman =
    Cp437Message<"Status", "", "Momentan wird installiert:", "", "">();
inline constexpr auto kInstallProgressEnglish =
    Cp437Message<"State", "", "installing file:", "", "">();
inline constexpr auto kInstallRefusedGerman =
    Cp437Message<"Dieses Zielverzeichnis geht nicht:", "bitte einen beschreibbaren Ordner",
                 "mit vollem Pfad angeben">();
inline constexpr auto kInstallRefusedEnglish =
    Cp437Message<"This destination cannot be used:", "please give the full path of a",
                 "folder you can write to">();

// Entry of a deal number, with Enter dealing and Escape going back.
inline constexpr auto kDealNumberGerman =
    Cp437Message<"Spiel Nummer wählen", "", "Bitte geben Sie die Nummer ein",
                 "(Enter = Karten geben, ESC = zurück)", "">();
inline constexpr auto kDealNumberEnglish =
    Cp437Message<"Choose deal number", "", "Please enter the deal's number",
                 "(Enter = deal, Escape = back)", "">();
inline constexpr auto kStatisticsTitleGerman = Cp437Message<"Statistik", "">();
inline constexpr auto kStatisticsTitleEnglish = Cp437Message<"Statistics", "">();
// Both languages list the eight labels in the same order, so a label's position names the same
// figure in either language.
inline constexpr auto kStatisticsLabelsGerman =
    Cp437Message<"Gespielt", "Gewonnen", "Anteil gewonnen", "Siege in Folge", "Längste Serie",
                 "Beste Zeit", "Beste Punkte", "Mittlere Zeit">();
inline constexpr auto kStatisticsLabelsEnglish =
    Cp437Message<"Played", "Won", "Share won", "Current streak", "Longest streak", "Best time",
                 "Best score", "Average time">();
// This is the only statistics line that names a key.
inline constexpr auto kStatisticsKeysGerman = Cp437Message<"(Entf = Statistik löschen)">();
inline constexpr auto kStatisticsKeysEnglish = Cp437Message<"(Delete = reset statistics)">();
// A single-line message for a game that can no longer be won.
inline constexpr auto kHintLostGerman = Cp437Message<"Dieses Spiel ist nicht mehr zu gewinnen.">();
inline constexpr auto kHintLostEnglish = Cp437Message<"This game can no longer be won.">();

// The name head is one string used for both languages. It is a plain Cp437 text rather than a
// Cp437Message.
inline constexpr auto kNameHead = Cp437<"Name">();
inline constexpr auto kPointsHeadGerman = Cp437<"Punkte">();
inline constexpr auto kPointsHeadEnglish = Cp437<"Points">();

}  // namespace

// Each DialogText case returns its own pair. A value outside the listed cases falls through the
// switch and gets an empty pair.
TextPair DialogTextPair(DialogText text) {
    switch (text) {
        case DialogText::About:
            return {kAboutBoxGerman, kAboutBoxEnglish};
        case DialogText::Help:
            return HelpTextPair();
        // The deal warning comes from the rules' texts, so the rules and this dialog show one and
        // the same wording.
        case DialogText::DealWarning:
            return {DealWarningText(Language::German), DealWarningText(Language::English)};
        case DialogText::VictoryNameEntry:
            return {kVictoryEntryGerman, kVictoryEntryEnglish};
        case DialogText::VictoryNoEntry:
            return {kVictoryNoEntryGerman, kVictoryNoEntryEnglish};
        case DialogText::HighscoreTitle:
            return {kHighscoreTitleGerman, kHighscoreTitleEnglish};
        case DialogText::HighscorePlaces:
            return {kPlacesGerman, kPlacesEnglish};
        case DialogText::InstallQuestion:
            return {kInstallQuestionGerman, kInstallQuestionEnglish};
        case DialogText::InstallKeys:
            return {kInstallKeysGerman, kInstallKeysEnglish};
        case DialogText::InstallProgress:
            return {kInstallProgressGerman, kInstallProgressEnglish};
        case DialogText::InstallRefused:
            return {kInstallRefusedGerman, kInstallRefusedEnglish};
        case DialogText::HelpKeys:
            return HelpKeysTextPair();
        case DialogText::DealNumberEntry:
            return {kDealNumberGerman, kDealNumberEnglish};
        case DialogText::StatisticsTitle:
            return {kStatisticsTitleGerman, kStatisticsTitleEnglish};
        case DialogText::StatisticsLabels:
            return {kStatisticsLabelsGerman, kStatisticsLabelsEnglish};
        case DialogText::StatisticsKeys:
            return {kStatisticsKeysGerman, kStatisticsKeysEnglish};
        case DialogText::HintLost:
            return {kHintLostGerman, kHintLostEnglish};
    }
    return {};
}

// Any head other than Name gets the points head.
TextPair HighscoreHeadPair(HighscoreHead head) {
    if (head == HighscoreHead::Name) return {kNameHead, kNameHead};
    return {kPointsHeadGerman, kPointsHeadEnglish};
}

}  // namespace dh
