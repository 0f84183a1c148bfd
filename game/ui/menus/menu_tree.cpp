/*
 * Builds the German and English menu trees and works out the text each entry shows at the moment.
 * The builder appends every list to the tree and hands back its index. A list that flies out of an
 * entry must therefore exist before that entry is made: the rules lists come first, then their
 * group lists, then the Variationen list. The titles take their places in the bar in the order
 * TitleAdd is called. Entries whose text follows the state carry no text of their own;
 * MenuEntryText reads their text from the state sources each time they are shown.
 */
#include "game/ui/menus/menu_tree.h"

#include <utility>

#include "game/ui/command_numbers.h"
#include "game/ui/texts/menu_texts.h"
#include "game/ui/texts/variation_rules.h"

namespace dh {

namespace {

// Builds one tree; every list is appended to the tree and named by its index.
class TreeBuilder {
  public:
    explicit TreeBuilder(Language language) : language_(language) {}

    // The index is narrowed to int16_t, the type entries and titles use to refer to lists.
    int16_t ListAdd(std::vector<MenuEntry> entries) {
        tree_.lists.push_back(MenuList{std::move(entries)});
        return static_cast<int16_t>(tree_.lists.size() - 1);
    }

    // The text is picked in the builder's language once, at build time.
    MenuEntry Entry(MenuText text, uint32_t command, int16_t submenu = kMenuNoList) const {
        return MenuEntry{MenuTextSource::Fixed, TextPick(text, language_), command, submenu};
    }

    // The text is left empty; MenuEntryText supplies it from `source` whenever the entry is shown.
    static MenuEntry Following(MenuTextSource source, uint32_t command) {
        return MenuEntry{source, {}, command, kMenuNoList};
    }

    // A variation's entry with the flyout of its rules, every line carrying its command.
    MenuEntry VariationEntry(Variation variation) {
        const uint32_t command = VariationCommand(static_cast<uint8_t>(variation));
        const LinesView lines = RulesLines(variation, language_);
        std::vector<MenuEntry> rules;
        rules.reserve(lines.Count());
        for (size_t i = 0; i < lines.Count(); ++i)
            rules.push_back(MenuEntry{MenuTextSource::Fixed, lines.Line(i), command, kMenuNoList});
        // ListAdd runs as an argument before Entry, so the rules list already has its index when
        // the entry refers to it.
        return Entry(VariationMenuText(variation), command, ListAdd(std::move(rules)));
    }

    void TitleAdd(MenuText text, int16_t list) {
        tree_.titles.push_back(MenuTitle{TextPick(text, language_), list});
    }

    // Moves the tree out and leaves the builder empty; TreeBuild calls it once, at the end.
    MenuTree Take() { return std::move(tree_); }

  private:
    Language language_;
    MenuTree tree_;
};

MenuTree TreeBuild(Language language) {
    TreeBuilder b(language);
    // The first title added is the leftmost in the bar.
    const int16_t help = b.ListAdd({
        b.Entry(MenuText::About, kCommandAbout),
        b.Entry(MenuText::Rules, kCommandHelp),
    });
    b.TitleAdd(MenuText::TitleHelp, help);

    const int16_t game = b.ListAdd({
        TreeBuilder::Following(MenuTextSource::Undo, kCommandUndo),
        TreeBuilder::Following(MenuTextSource::Redo, kCommandRedo),
        b.Entry(MenuText::AutomaticEnd, kCommandAutomaticEnd),
        b.Entry(MenuText::NewGame, kCommandNewGame),
        b.Entry(MenuText::Restart, kCommandRestart),
        b.Entry(MenuText::DealChoose, kCommandDealChoose),
        b.Entry(MenuText::HighscoresShow, kCommandHighscores),
        b.Entry(MenuText::Statistics, kCommandStatistics),
        b.Entry(MenuText::Quit, kCommandQuit),
        b.Entry(MenuText::Hint, kCommandHint),
    });
    b.TitleAdd(MenuText::TitleGame, game);

    // The variation entries first: each adds its rules flyout before the group's list exists.
    std::vector<MenuEntry> klondike;
    for (Variation v : {Variation::Klondike, Variation::DoubleKlondike, Variation::WillOTheWisp})
        klondike.push_back(b.VariationEntry(v));
    const int16_t klondikeList = b.ListAdd(std::move(klondike));
    std::vector<MenuEntry> spider;
    for (Variation v : {Variation::Spider4, Variation::Spider2, Variation::Spider1,
                        Variation::BlackWidow, Variation::Spiderette, Variation::BabySpiderette})
        spider.push_back(b.VariationEntry(v));
    const int16_t spiderList = b.ListAdd(std::move(spider));
    const int16_t variations = b.ListAdd({
        b.Entry(MenuText::GroupKlondike, kCommandNone, klondikeList),
        b.Entry(MenuText::GroupSpider, kCommandNone, spiderList),
    });
    b.TitleAdd(MenuText::TitleVariations, variations);

    // The language list gets no title of its own; it is reached only through the Language entry of
    // the options.
    const int16_t languages = b.ListAdd({
        b.Entry(MenuText::German, kCommandGerman),
        b.Entry(MenuText::English, kCommandEnglish),
    });
    const int16_t options = b.ListAdd({
        b.Entry(MenuText::CardSetNext, kCommandCardSetNext),
        b.Entry(MenuText::CardSetPrevious, kCommandCardSetPrevious),
        b.Entry(MenuText::CardSetRandom, kCommandCardSetRandom),
        TreeBuilder::Following(MenuTextSource::Zoom, kCommandZoomToggle),
        TreeBuilder::Following(MenuTextSource::AutoTurn, kCommandAutoTurnToggle),
        TreeBuilder::Following(MenuTextSource::RoundedBorders, kCommandRoundedBordersToggle),
        TreeBuilder::Following(MenuTextSource::WinnableDeals, kCommandWinnableDealsToggle),
        b.Entry(MenuText::Language, kCommandNone, languages),
    });
    b.TitleAdd(MenuText::TitleOptions, options);
    return b.Take();
}

}  // namespace

const MenuTree& MenuTreeOf(Language language) {
    // Built once each, on first use, and read-only from then on.
    static const MenuTree german = TreeBuild(Language::German);
    static const MenuTree english = TreeBuild(Language::English);
    return language == Language::English ? english : german;
}

MenuOptionTexts MenuOptionTextsMake(bool zoom, bool autoTurn, bool roundedBorders,
                                    bool winnableDeals) {
    // Each pair holds both languages, chosen from the option's current value; MenuEntryText later
    // picks the language.
    return MenuOptionTexts{OptionMenuPair(OptionEntry::Zoom, zoom),
                           OptionMenuPair(OptionEntry::AutoTurn, autoTurn),
                           OptionMenuPair(OptionEntry::RoundedBorders, roundedBorders),
                           OptionMenuPair(OptionEntry::WinnableDeals, winnableDeals)};
}

TextBytes MenuEntryText(const MenuEntry& entry, const MenuTextState& state) {
    switch (entry.source) {
        case MenuTextSource::Fixed:
            return entry.text;
        case MenuTextSource::Undo:
        case MenuTextSource::Redo:
            // A missing source gives an empty text, which the tracker treats as a separator: the
            // entry is never selected and the keys skip it.
            if (state.history == nullptr) return {};
            return state.history
                ->Menu(entry.source == MenuTextSource::Undo ? HistorySide::Undo : HistorySide::Redo,
                       state.language)
                .Bytes();
        case MenuTextSource::Zoom:
            if (state.options == nullptr) return {};
            return TextPick(state.options->zoom, state.language);
        case MenuTextSource::AutoTurn:
            if (state.options == nullptr) return {};
            return TextPick(state.options->autoTurn, state.language);
        case MenuTextSource::RoundedBorders:
            if (state.options == nullptr) return {};
            return TextPick(state.options->roundedBorders, state.language);
        case MenuTextSource::WinnableDeals:
            if (state.options == nullptr) return {};
            return TextPick(state.options->winnableDeals, state.language);
    }
    // Reached only for a source value outside the enumerators.
    return {};
}

}  // namespace dh
