// The two menu trees, German and English, and the texts of the entries that follow the state.
//
// A tree is a bar of titles, each with its pull-down; an entry of a list has a text, a command
// (0 for none) and, for some, a further list that flies out beside it. The lists live side by side
// in the tree and refer to one another by index, so a tree is one immutable value built once per
// language from the texts (game/ui/texts).
//
//   ?            about (10), help (15)
//   Spiel/Game   undo (7), redo (8), automatic end (6), new game (5), the same deal again (29),
//                choose a deal number (30), highscores (12), statistics (31), quit (4)
//   Variationen  the groups Klondike and Spider (no command), each with a flyout of its
//                variations, each variation with a flyout of its rules: every rules line carries
//                the variation's command, so choosing any line starts that variation
//   Optionen     next (1), previous (2), random card set (11), zoom (9), automatic turn (13),
//                rounded borders (14), language (no command) with German (16) and English (17)
//
// Five entries change their text at run time and hold a source instead of a fixed text: the undo
// and redo entries show the histories' counts (Game::historyTexts), and the three option entries
// offer to switch their option the other way (MenuOptionTexts, made from the options whenever the
// menu opens). An entry with an empty text is a separator.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/history_counts.h"
#include "game/text_lines.h"
#include "game/ui/texts/language.h"

namespace dh {

enum class MenuTextSource : uint8_t {
    Fixed,
    Undo,
    Redo,
    Zoom,
    AutoTurn,
    RoundedBorders,
    WinnableDeals
};

inline constexpr int16_t kMenuNoList = -1;

struct MenuEntry {
    MenuTextSource source = MenuTextSource::Fixed;
    TextBytes text;  // when the source is Fixed
    uint32_t command = 0;
    int16_t submenu = kMenuNoList;
};

struct MenuList {
    std::vector<MenuEntry> entries;
};

struct MenuTitle {
    TextBytes text;
    int16_t list = kMenuNoList;
};

struct MenuTree {
    std::vector<MenuTitle> titles;
    std::vector<MenuList> lists;

    // Null for an index out of range.
    const MenuList* List(int16_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= lists.size()) return nullptr;
        return &lists[static_cast<size_t>(index)];
    }
};

// The tree of `language`, built at the first call and never changed afterwards.
const MenuTree& MenuTreeOf(Language language);

// The texts of the three option entries, both languages, as the options stand.
struct MenuOptionTexts {
    TextPair zoom;
    TextPair autoTurn;
    TextPair roundedBorders;
    TextPair winnableDeals;
};
MenuOptionTexts MenuOptionTextsMake(bool zoom, bool autoTurn, bool roundedBorders,
                                    bool winnableDeals);

// What the state-following entries read from.
struct MenuTextState {
    Language language = Language::German;
    const MenuOptionTexts* options = nullptr;
    const HistoryCountTexts* history = nullptr;
};

// The text an entry shows now; empty for a separator, or for a state-following entry whose
// source is missing.
TextBytes MenuEntryText(const MenuEntry& entry, const MenuTextState& state);

}  // namespace dh
