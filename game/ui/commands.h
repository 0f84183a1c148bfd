// The command table: the numbered commands that menu entries and game buttons issue.
//
//    1 next card set             10 about box                 19 new game: Spider (4 suits)
//    2 previous card set         11 a random card set         20 new game: Spider (2 suits)
//    3 (reserved, nothing)       12 highscores of the game    21 new game: Spider (1 suit)
//    4 quit                      13 automatic turn on/off     22 new game: Black Widow
//    5 new game                  14 rounded borders on/off    23 new game: Spiderette
//    6 automatic end             15 help: the rules           24 new game: Baby Spiderette
//    7 undo                      16 German                    25 new game: Double Klondike
//    8 redo                      17 English                   26 new game: Will o the Wisp
//    9 zooming on/off            18 new game: Klondike
//
// 0 and any number outside 1..26 do nothing. A command runs whether or not it can do anything at
// that moment: undo without history, the automatic end while cards lie face down and the like
// check their own conditions and do nothing.
//
// Options take effect and are saved at once; the option entries of the menu are renamed to offer
// the opposite switch. A save that fails keeps the old file whole, and the game goes on with the
// option as chosen (the next save tries again). A change of language shows the status line in
// the new language with the next frame; menus and message boxes take it at their next opening.
#pragma once

#include <cstdint>

namespace dh {

struct GameSession;

inline constexpr uint32_t kCommandCount = 26;

enum Command : uint32_t {
    kCommandNone = 0,
    kCommandCardSetNext = 1,
    kCommandCardSetPrevious = 2,
    kCommandReserved = 3,
    kCommandQuit = 4,
    kCommandNewGame = 5,
    kCommandAutomaticEnd = 6,
    kCommandUndo = 7,
    kCommandRedo = 8,
    kCommandZoomToggle = 9,
    kCommandAbout = 10,
    kCommandCardSetRandom = 11,
    kCommandHighscores = 12,
    kCommandAutoTurnToggle = 13,
    kCommandRoundedBordersToggle = 14,
    kCommandHelp = 15,
    kCommandGerman = 16,
    kCommandEnglish = 17,
    kCommandVariationFirst = 18,  // 18..26, in the order of the table above
    kCommandVariationLast = 26,
};

// Runs command `number`.
void CommandRun(GameSession& session, uint32_t number);

// The command of a variation (18..26), and the variation of one (none for other numbers).
uint32_t VariationCommand(uint8_t variation);
bool CommandVariation(uint32_t number, uint8_t& variation);

// The game button `button` (1..8, as the table window reports the hovered zone; 0 and others do
// nothing): undo, redo, automatic end, new game (only while no automatic end is possible), pause
// (its ending key used up), quit, next and previous card set.
void ButtonCommandRun(GameSession& session, uint32_t button);

// Sets the three option entries of the menus from the options (zoom, automatic turn, rounded
// borders), so that each offers to switch its option the other way.
void OptionTextsUpdate(GameSession& session);

}  // namespace dh
