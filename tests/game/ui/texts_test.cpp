// The shown texts: every one exists in both languages, is made of code page 437 bytes the fonts
// can draw, and a few where a slip is easy read exactly as the players know them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/history_counts.h"
#include "game/status_line.h"
#include "game/ui/buttons/button_hints.h"
#include "game/ui/texts/dialog_texts.h"
#include "game/ui/texts/language.h"
#include "game/ui/texts/menu_texts.h"
#include "game/ui/texts/variation_rules.h"
#include "tests/game/ui/text_bytes.h"

namespace dh {
namespace {

using test::Str;

// One shown text of one language, named for the failure message.
struct ShownText {
    // Also serves as a tag: the byte check allows carriage returns and a closing zero byte only in
    // texts whose name starts with "dialog". Renaming the dialog entries would turn their line
    // breaks into failures.
    std::string name;
    // Only German entries feed the set of letters that must occur, so this must match the language
    // the bytes were taken from.
    Language language;
    // Held as an owned std::string copied out of the span or buffer. The entry therefore stays
    // valid after the StatusLine and HistoryCountTexts built inside AllTexts are gone.
    std::string bytes;
};

// Every text the game shows, in both languages, whatever part of the program keeps it.
std::vector<ShownText> AllTexts() {
    std::vector<ShownText> all;
    // Splits each pair into two entries under one name, one per language, so every paired text is
    // checked once in German and once in English.
    const auto add = [&](const std::string& name, const TextPair& pair) {
        all.push_back({name, Language::German, Str(pair.german)});
        all.push_back({name, Language::English, Str(pair.english)});
    };
    // Walks every index below kMenuTextCount and casts it back to MenuText. A menu text is reached
    // only if the enumeration runs without gaps from zero.
    for (uint32_t i = 0; i < kMenuTextCount; ++i)
        add("menu " + std::to_string(i), MenuTextPair(static_cast<MenuText>(i)));
    // Each option has one wording for when it is on and one for when it is off, so both states are
    // listed. The name carries the option's number and state, e.g. "option 0 off" for the first
    // enumerator when it is off.
    for (const OptionEntry option :
         {OptionEntry::Zoom, OptionEntry::AutoTurn, OptionEntry::RoundedBorders}) {
        for (const bool on : {false, true}) {
            add("option " + std::to_string(static_cast<int>(option)) + (on ? " on" : " off"),
                OptionMenuPair(option, on));
        }
    }
    // The same index walk is used for dialog texts. Their "dialog" names are what the byte test
    // reads to permit line breaks and the terminator.
    for (uint32_t i = 0; i < kDialogTextCount; ++i)
        add("dialog " + std::to_string(i), DialogTextPair(static_cast<DialogText>(i)));
    // The two highscore column heads lie outside the menu and dialog ranges and are added one by
    // one.
    add("head name", HighscoreHeadPair(HighscoreHead::Name));
    add("head points", HighscoreHeadPair(HighscoreHead::Points));
    // A rules flyout is a list of lines rather than one text, so each line becomes its own entry.
    // The German and English lists are walked by their own Count;
    // RulesFlyoutsHaveTheirLinesInBothLanguages checks that the counts agree.
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        const LinesPair rules = RulesLinesPair(static_cast<Variation>(v));
        for (std::size_t line = 0; line < rules.german.Count(); ++line) {
            all.push_back({"rules " + std::to_string(v) + " line " + std::to_string(line),
                           Language::German, Str(rules.german.Line(line))});
        }
        for (std::size_t line = 0; line < rules.english.Count(); ++line) {
            all.push_back({"rules " + std::to_string(v) + " line " + std::to_string(line),
                           Language::English, Str(rules.english.Line(line))});
        }
    }
    // Button numbers start at 1 and include kButtonCount itself. The pair is assembled here
    // because ButtonHintText answers for one language per call.
    for (uint32_t button = 1; button <= kButtonCount; ++button) {
        add("hint " + std::to_string(button),
            {ButtonHintText(button, Language::German), ButtonHintText(button, Language::English)});
    }
    // With the remark off, the status text's length covers only the 25 bytes of score and time.
    // Switching it on brings the remark's bytes into the checked text as well.
    StatusLine status;
    status.RemarkShow(true);
    for (const Language language : {Language::German, Language::English}) {
        // Text returns a fixed buffer and a length. Only the first length bytes are taken, the
        // part the line shows.
        const StatusText text = status.Text(language);
        all.push_back({"status line", language,
                       std::string(text.chars.begin(), text.chars.begin() + text.length)});
    }
    // The undo and redo entries are built from counts, so counts are written first: 12 undo steps
    // and 3 redo steps. The checked entries then carry digits along with their words.
    HistoryCountTexts counts;
    CountTextsWrite(counts, HistorySide::Undo, 12);
    CountTextsWrite(counts, HistorySide::Redo, 3);
    for (const Language language : {Language::German, Language::English}) {
        all.push_back(
            {"undo entry", language, Str(counts.Menu(HistorySide::Undo, language).Bytes())});
        all.push_back(
            {"redo entry", language, Str(counts.Menu(HistorySide::Redo, language).Bytes())});
    }
    return all;
}

TEST(TextsTest, EveryTextIsMadeOfCodesTheFontsDrawAsMeant) {
    // The only codes above ASCII in any text are the German letters in code page 437: UTF-8 that
    // slipped through unconverted (0xC3 ...) or a Latin-1 byte (0xFC for ü) would show as a wrong
    // glyph. Control codes other than the line break of the messages must not appear either.
    const std::set<uint8_t> letters = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1};
    std::set<uint8_t> seenGerman;
    for (const ShownText& text : AllTexts()) {
        // Walked by index so a failure message can name the position of the offending byte as well
        // as its value.
        for (std::size_t i = 0; i < text.bytes.size(); ++i) {
            const auto byte = static_cast<uint8_t>(text.bytes[i]);
            if (byte >= 0x80) {
                EXPECT_TRUE(letters.contains(byte))
                    << text.name << " byte " << i << " is 0x" << std::hex << int{byte};
                // Collected only from German texts, so an English text using one of these letters
                // cannot stand in for a German letter that went missing.
                if (text.language == Language::German) seenGerman.insert(byte);
            } else if (byte < 0x20) {
                // 0x0D is the line break inside dialog messages. Menu entries, rules lines, hints
                // and the status line are single lines and may not hold it.
                const bool lineBreak = byte == 0x0D && text.name.starts_with("dialog");
                // A zero byte is allowed only as the last byte of a dialog text. For example, a
                // 12-byte dialog may hold 0x00 at index 11 and nowhere else.
                const bool end =
                    byte == 0x00 && text.name.starts_with("dialog") && i + 1 == text.bytes.size();
                EXPECT_TRUE(lineBreak || end)
                    << text.name << " byte " << i << " is 0x" << std::hex << int{byte};
            }
        }
    }
    // ä, ö, ü, Ü and ß all occur in the German texts (Ä and Ö in none of them).
    EXPECT_EQ(seenGerman, (std::set<uint8_t>{0x84, 0x94, 0x81, 0x9A, 0xE1}));
}

TEST(TextsTest, TheGermanLettersReadAsTheirCodes) {
    // One text for each letter, where the letter sits in a word players read every game.
    EXPECT_EQ(Str(TextPick(MenuText::About, Language::German)),
              "\x9A"
              "ber Deckhaven");
    // A hex escape runs on through every following hex digit, which is why the first expectation
    // splits its literal after \x9A. Here the l after \x84 is no hex digit, so the literal can
    // stay whole.
    EXPECT_EQ(Str(TextPick(MenuText::CardSetRandom, Language::German)),
              "Zuf\x84llig einen Kartenset laden");
    EXPECT_EQ(Str(TextPick(OptionEntry::RoundedBorders, true, Language::German)),
              "abgerundete Kartenr\x84nder ausschalten");
    EXPECT_EQ(Str(TextPick(OptionEntry::Zoom, false, Language::German)),
              "Zooming aufgehobener Karten anschalten");
    // A fresh StatusLine has the remark off, yet the whole buffer is compared here, past length.
    // The remark's words therefore sit in the buffer even while the length hides them.
    const StatusText status = StatusLine().Text(Language::German);
    EXPECT_EQ(std::string(status.chars.begin(), status.chars.end()),
              "Punkte:       Zeit:      (Automatisches Beenden m\x94glich)");
}

TEST(TextsTest, StatusLineShowsTheRemarkByItsLength) {
    StatusLine status;
    // "Punkte:" plus seven blanks, "Zeit:" plus six blanks makes 7 + 7 + 5 + 6 = 25. The English
    // "Points:" and "Time:" have the same lengths, so both languages give 25.
    EXPECT_EQ(status.Text(Language::German).length, 25u);
    EXPECT_EQ(status.Text(Language::English).length, 25u);
    status.RemarkShow(true);
    // Only the length changes: 25 plus the German remark's 31 bytes gives 56, and 25 plus the
    // English "(Automatic end is possible)" of 27 bytes gives 52.
    EXPECT_EQ(status.Text(Language::German).length, 56u);
    EXPECT_EQ(status.Text(Language::English).length, 52u);
    const StatusText english = status.Text(Language::English);
    EXPECT_EQ(std::string(english.chars.begin(), english.chars.begin() + english.length),
              "Points:       Time:      (Automatic end is possible)");
    status.RemarkShow(false);
    // Switching back returns to 25, so the remark is shown or hidden by the length alone.
    EXPECT_EQ(status.Text(Language::German).length, 25u);
}

TEST(TextsTest, EveryMenuTextExistsInBothLanguages) {
    // Names of variations, the "?" title and the language names read the same in both.
    const std::set<MenuText> alike = {
        MenuText::TitleHelp,  MenuText::GroupKlondike,  MenuText::GroupSpider,
        MenuText::Klondike,   MenuText::DoubleKlondike, MenuText::WillOTheWisp,
        MenuText::BlackWidow, MenuText::Spiderette,     MenuText::BabySpiderette,
        MenuText::German,     MenuText::English,
    };
    for (uint32_t i = 0; i < kMenuTextCount; ++i) {
        const auto id = static_cast<MenuText>(i);
        const TextPair pair = MenuTextPair(id);
        EXPECT_FALSE(pair.german.empty()) << i;
        EXPECT_FALSE(pair.english.empty()) << i;
        // The check works both ways: a text listed as alike that got translated fails, just as an
        // unlisted text whose two languages read the same.
        EXPECT_EQ(Str(pair.german) == Str(pair.english), alike.contains(id)) << i;
    }
    for (const OptionEntry option :
         {OptionEntry::Zoom, OptionEntry::AutoTurn, OptionEntry::RoundedBorders}) {
        const TextPair on = OptionMenuPair(option, true);
        const TextPair off = OptionMenuPair(option, false);
        for (const TextPair& pair : {on, off}) {
            EXPECT_FALSE(pair.german.empty());
            EXPECT_FALSE(pair.english.empty());
            EXPECT_NE(Str(pair.german), Str(pair.english));
        }
        // An option that is on offers to switch it off.
        EXPECT_TRUE(Str(on.german).ends_with("ausschalten"));
        EXPECT_TRUE(Str(off.german).ends_with("anschalten"));
        EXPECT_TRUE(Str(on.english).ends_with(" off"));
        EXPECT_TRUE(Str(off.english).ends_with(" on"));
    }
    // Each variation's own entry starts it: the flyout entries differ from one another.
    std::set<MenuText> entries;
    // If two variations led to the same menu entry, the set would end up smaller than
    // kVariationCount.
    for (uint32_t v = 0; v < kVariationCount; ++v)
        entries.insert(VariationMenuText(static_cast<Variation>(v)));
    EXPECT_EQ(entries.size(), kVariationCount);
    EXPECT_EQ(Str(TextPick(VariationMenuText(Variation::Spider2), Language::English)),
              "Spider (2 Suits)");
    EXPECT_EQ(Str(TextPick(VariationMenuText(Variation::Spider1), Language::German)),
              "Spider (1 Symbol)");
}

TEST(TextsTest, EveryDialogTextExistsInBothLanguagesAsAClosedMessage) {
    for (uint32_t i = 0; i < kDialogTextCount; ++i) {
        const TextPair pair = DialogTextPair(static_cast<DialogText>(i));
        for (const TextBytes text : {pair.german, pair.english}) {
            // One character plus the terminator is the least a message can be. The ASSERT stops
            // this text before back() is reached on an empty span.
            ASSERT_GE(text.size(), 2u) << i;
            EXPECT_EQ(text.back(), 0x00) << i;
            // Together with the check on the last byte, this puts the message's only zero at its
            // end, so no message is cut short by a zero inside it.
            EXPECT_EQ(std::count(text.begin(), text.end(), uint8_t{0}), 1) << i;
        }
        EXPECT_NE(Str(pair.german), Str(pair.english)) << i;
    }
    EXPECT_EQ(Str(TextPick(HighscoreHead::Name, Language::English)), "Name");
    EXPECT_EQ(Str(TextPick(HighscoreHead::Points, Language::German)), "Punkte");
    EXPECT_EQ(Str(TextPick(HighscoreHead::Points, Language::English)), "Points");
}

TEST(TextsTest, MessagesReadExactly) {
    using namespace std::string_literals;
    struct Case {
        DialogText text;
        Language language;
        std::string bytes;
    };
    const Case cases[] = {
        {DialogText::VictoryNameEntry, Language::German,
         "Gratulation\r\rSie haben gewonnen.\rBitte geben Sie Ihren Namen hier ein\r"
         "(Eingabetaste [Enter] zur Best\x84tigung dr\x81"
         "cken)\r\0"s},
        {DialogText::VictoryNoEntry, Language::English,
         "Congratulations\r\rYou have won.\r\rUnfortunately your score\ris not high enough "
         "to\renter the list\r\rTry again\r\0"s},
        {DialogText::VictoryNoEntry, Language::German,
         "Gratulation\r\rSie haben gewonnen.\r\rLeider reicht Ihr Punktestand\rnicht f\x81r "
         "einen Eintrag\rin der Siegerliste\r\rVersuchen Sie es\ram Besten gleich nochmal!\r\0"s},
        {DialogText::HighscoreTitle, Language::German, "Siegerliste\r\r\0"s},
        {DialogText::HighscorePlaces, Language::English,
         "Rank\r\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10\0"s},
        {DialogText::InstallQuestion, Language::German,
         "Installation\r\rWohin soll Deckhaven installiert\rwerden\r\r\0"s},
        {DialogText::InstallKeys, Language::German,
         "ESC = Installation abbrechen\rEnter = Zielverzeichnis best\x84tigen\r\0"s},
        {DialogText::InstallProgress, Language::English, "State\r\rinstalling file:\r\r\0"s},
        {DialogText::DealWarning, Language::English,
         "Attention\r\rTo perform this action, all work piles have\rto be filled with at "
         "least one card\r\0"s},
    };
    // The cast to int names the failing DialogText, since the enumeration has no stream output.
    for (const Case& c : cases)
        EXPECT_EQ(Str(TextPick(c.text, c.language)), c.bytes) << static_cast<int>(c.text);
}

TEST(TextsTest, HelpReadsExactlyAndOnlyTheEnglishEndsWithAnEmptyLine) {
    const std::string german = Str(TextPick(DialogText::Help, Language::German));
    // The terminator is appended with + '\0' because building a std::string from a literal stops
    // before its closing zero.
    EXPECT_EQ(german, std::string("Deckhaven - Spielregeln\r\r"
                                  "Ziel des Spieles ist es, alle Karten in\r"
                                  "aufsteigend sortierter Reihenfolge auf die\r"
                                  "vier Kartenstapel (rechts, oben) abzulegen.\r"
                                  "Jeder dieser Stapel muss mit einem Ass\r"
                                  "beginnen und kann ausschlie\xE1lich mit Karten\r"
                                  "des gleichen Symbols fortgesetzt werden.\r"
                                  "Die Reihenfolge lautet somit Ass, 2, 3,\r"
                                  "... 9, Bube, Dame und schlie\xE1lich K\x94nig.\r\r"
                                  "Auf den 7 teilweise verdeckten Stapeln ist\r"
                                  "die Reihenfolge umgekehrt. Ein leerer Stapel\r"
                                  "kann vom Spieler nur mit einem K\x94nig begonnen\r"
                                  "werden. Die Farben aufeinander liegender\r"
                                  "(offener) Karten m\x81ssen abwechselnd schwarz\r"
                                  "und rot sein.\r\r"
                                  "M\x94gliche Z\x81ge werden durch blaues Aufleuchten\r"
                                  "angezeigt. Rotes Leuchten zeigt an, dass ein\r"
                                  "Zug nicht m\x94glich ist.") +
                          '\0');
    const std::string english = Str(TextPick(DialogText::Help, Language::English));
    EXPECT_TRUE(english.starts_with("Deckhaven - game rules\r\rYour goal is to sort"));
    // Only the English help ends with a line break before the zero, which gives it the empty last
    // line the German help does not have.
    EXPECT_TRUE(english.ends_with(std::string("highlighted with red\r") + '\0'));
    // Sixteen carriage returns pin the English help's line structure without spelling out its full
    // text.
    EXPECT_EQ(std::count(english.begin(), english.end(), '\r'), 16);
}

// The keys stand under the rules on the same parchment: below the German rules there is room for
// three lines, and a line of more than 60 characters would run over the parchment's edges.
TEST(TextsTest, HelpKeysFitUnderTheRules) {
    for (const Language language : {Language::German, Language::English}) {
        const std::string keys = Str(TextPick(DialogText::HelpKeys, language));
        ASSERT_TRUE(keys.ends_with('\0'));
        // The terminator is cut off first so it is not read as part of the last line. getline then
        // yields one line per piece between breaks, e.g. "a\rb\rc" gives three.
        std::istringstream lines(keys.substr(0, keys.size() - 1));
        size_t count = 0;
        for (std::string line; std::getline(lines, line, '\r'); ++count)
            EXPECT_LE(line.size(), 60u) << line;
        EXPECT_EQ(count, 3u) << keys;
        // Searched anywhere in the text, so these key names must appear unchanged in both
        // languages.
        for (const char* key : {"Enter", "Esc", "T:", "A:", "F1", "F2", "F10", "+Z", "+Y"})
            EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
}

TEST(TextsTest, AboutNamesThisProgramsOwnMakerAndVersion) {
    for (const Language language : {Language::German, Language::English}) {
        const std::string about = Str(TextPick(DialogText::About, language));
        EXPECT_TRUE(about.starts_with("Deckhaven (V1.04\xE1)\r\r")) << about;
        EXPECT_NE(about.find("2004 Deckhaven developers\r"), std::string::npos);
        // Ten lines, the last naming the author, no empty line after it.
        EXPECT_EQ(std::count(about.begin(), about.end(), '\r'), 9);
        EXPECT_TRUE(about.ends_with(std::string("\rDeckhaven developers") + '\0'));
    }
    EXPECT_NE(Str(TextPick(DialogText::About, Language::English))
                  .find("\rProgrammierung, graphic, concept\rby\r"),
              std::string::npos);
}

TEST(TextsTest, RulesFlyoutsHaveTheirLinesInBothLanguages) {
    struct Case {
        Variation variation;
        std::size_t lines;
        std::size_t englishIndent;
        const char* englishHeading;
    };
    const Case cases[] = {
        {Variation::Klondike, 18, 20, "Rules for Klondike"},
        {Variation::Spider4, 17, 20, "Rules for Spider"},
        {Variation::Spider1, 17, 20, "Rules for Spider (1 suit)"},
        {Variation::Spider2, 17, 20, "Rules for Spider (2 suits)"},
        {Variation::BlackWidow, 17, 20, "Rules for Black Widow"},
        {Variation::Spiderette, 18, 20, "Rules for Spiderette"},
        {Variation::BabySpiderette, 18, 20, "Rules for Baby Spiderette"},
        {Variation::DoubleKlondike, 18, 17, "Rules for Double Klondike"},
        {Variation::WillOTheWisp, 18, 20, "Rules for Will o the Wisp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variation));
        const LinesView german = RulesLines(c.variation, Language::German);
        const LinesView english = RulesLines(c.variation, Language::English);
        ASSERT_EQ(german.Count(), c.lines);
        ASSERT_EQ(english.Count(), c.lines);
        // The English headings are indented by 20 blanks, except Double Klondike's at 17. German
        // headings are all checked against 20 blanks.
        EXPECT_EQ(Str(english.Line(0)), std::string(c.englishIndent, ' ') + c.englishHeading);
        EXPECT_TRUE(Str(german.Line(0)).starts_with(std::string(20, ' ') + "Regeln f\x81r "));
        // The third line is one blank (an entry), the fourth the goal's heading.
        for (const LinesView& rules : {german, english})
            EXPECT_EQ(Str(rules.Line(2)), " ");
        EXPECT_EQ(Str(german.Line(3)), "Ziel:");
        EXPECT_EQ(Str(english.Line(3)), "Goal:");
        EXPECT_TRUE(german.Line(7).empty());
        EXPECT_TRUE(english.Line(7).empty());
        // Past the last line there is nothing, not the next variation's text.
        EXPECT_TRUE(german.Line(c.lines).empty());
    }
}

TEST(TextsTest, RulesLinesWhereASlipIsLikelyReadExactly) {
    // The longest line of all (63 characters) sets the flyout's width.
    const LinesView doubleKlondike = RulesLines(Variation::DoubleKlondike, Language::English);
    EXPECT_EQ(Str(doubleKlondike.Line(4)),
              "Sort all cards with ascending order onto the eight (top, right)");
    // The widest line over every variation in both languages, measured in bytes. It must come out
    // at 63, the length of the Double Klondike line checked above.
    std::size_t longest = 0;
    for (uint32_t v = 0; v < kVariationCount; ++v) {
        const LinesPair rules = RulesLinesPair(static_cast<Variation>(v));
        for (const LinesView& lines : {rules.german, rules.english}) {
            for (std::size_t i = 0; i < lines.Count(); ++i)
                longest = std::max(longest, lines.Line(i).size());
        }
    }
    EXPECT_EQ(longest, 63u);

    const LinesView spiderette = RulesLines(Variation::Spiderette, Language::German);
    // The literal is split after \x81 because the b that follows is a hex digit and would
    // otherwise be read into the escape.
    EXPECT_EQ(Str(spiderette.Line(14)),
              "Enth\x84lt alle \x81"
              "brigen verdeckten Karten. Anwahl legt eine");
    EXPECT_EQ(Str(spiderette.Line(17)),
              "Nur m\x94glich wenn jeder Arbeitsstapel mind. 1 Karte enth\x84lt.");
    const LinesView klondike = RulesLines(Variation::Klondike, Language::German);
    EXPECT_EQ(Str(klondike.Line(10)), "Reihenfolge (K\x94nig - Ass) mit alternierenden Farben.");
    // An English line is checked as well, so the exact checks cover Spider1 in English besides
    // Spiderette and Klondike in German.
    const LinesView spider1 = RulesLines(Variation::Spider1, Language::English);
    EXPECT_EQ(Str(spider1.Line(10)), "ALL rows in order are movable. You can start an");
}

}  // namespace
}  // namespace dh
