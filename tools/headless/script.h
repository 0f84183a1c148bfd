// The headless driver's script: one command a line, read whole before anything runs.
//
//   seed N               the generator's state for the first deal (only as the first command)
//   variation V          a new game of variation V (0..8), as the menu command does
//   move X Y             the pointer to screen position (X, Y)
//   down | up            the left button pressed or released where the pointer is
//   click X Y            move, down, up
//   drag X1 Y1 X2 Y2     move to (X1, Y1), down, move to (X2, Y2) over a few frames, up
//   key NAME             Escape, Space, Enter, Backspace, Insert, Delete, Left, Right, Up, Down,
//                        Home, End, PageUp, PageDown, F1, F2, F10, a letter (typed lower-case) or
//                        a digit; "Ctrl+" and "Shift+" before NAME hold those keys
//                        around it (Ctrl+z, Ctrl+Shift+z)
//   type TEXT            the rest of the line typed key by key on the German layout the keyboard
//                        reads (Shift held where the character needs it)
//   wait MS              let MS milliseconds pass on the game's clock, frame by frame
//   shot FILE.bmp        the screen as a BMP file
//   state                the table (as deckhaven-deal prints it), then score, seconds, undo, redo,
//                        status, and the screen over the table (table, menu, dialog NAME, pause);
//                        while the menu is open also "menu: " with the selected title and entries
//                        joined by " > " ("menu: Spiel > Zug rückgängig machen (2)"), and, while a
//                        list is open, "menu list: " with the entries of the innermost open list
//                        joined by " | " (an empty entry is a separator); texts in the game's own
//                        code page 437 bytes, as the status line is
//   state FIELD...       only the lines of the named fields, in the order above: a line belongs to
//                        the field its name (before the colon, a blank written as "-") is, or is
//                        with a number after it ("work" gives work1 to work10); so a script prints
//                        what it checks and nothing else. Two fields are only printed when named:
//                        "title", what the title bar holds (the status line, the menu's bar while
//                        the menu is open), and "cardset", the label of the card-set buttons
//   highscores V         variation V's list of ten as the settings hold it, one "place name score"
//                        line each, best first
//
// The menu is driven like a player would: move the pointer into the title bar (rows 0..19) with no
// button held and it opens; "down" over a title opens its list, moves while held select entries,
// "up" over an entry chooses it, "up" anywhere else closes the menu.
//
// Blank lines and lines starting with '#' are skipped. A line that is not one of these, or whose
// numbers are malformed, is reported with its number and the script does not run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::headless {

inline constexpr int32_t kHeldShift = 1;
inline constexpr int32_t kHeldCtrl = 2;

struct Command {
    enum class Kind : uint8_t { Variation, Move, Down, Up, Key, Wait, Shot, State, Highscores };
    Kind kind;
    // X Y for Move; V (Variation, Highscores); MS; for Key the scan code and the keys held around
    // it (kHeldShift, kHeldCtrl).
    std::array<int32_t, 2> numbers{};
    std::string file;  // Shot
    uint32_t line = 0;
    std::vector<std::string> fields;  // State: the fields asked for, none for the usual lines
};

// The fields `state FIELD...` knows.
bool StateFieldKnown(std::string_view field);
// Whether the state line `line` ("name: ..." or "name:...") belongs to one of `fields`.
bool StateLineAsked(std::string_view line, const std::vector<std::string>& fields);

struct Script {
    std::optional<uint32_t> seed;
    std::vector<Command> commands;  // click and drag already broken into moves, downs and ups
};

struct ScriptError {
    uint32_t line;
    std::string message;
};

// The script, or the first error.
std::optional<Script> ScriptParse(std::string_view text, ScriptError& error);

}  // namespace dh::headless
