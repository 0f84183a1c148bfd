// Message boxes: a picture with text over a still of the table, until the player answers.
//
// Every box of the game (the logo, about, help, the deal warning, victory, the highscore list and
// the pause) is the same thing. Opening one holds the game's clock, draws the table once more
// without the pointer into a still picture of the whole table, loads the box's picture (trimmed
// of its black edges, dialog_picture.h) and gives the table window a short list of its own in
// place of the table's: the still, opaque, then the box's picture centred on the screen with
// black see-through, then the end mark. The table's list is not rebuilt meanwhile, so nothing
// under the box moves, and since the box's list never changes the screen update has next to
// nothing to do per frame.
//
// The box keeps two pictures: the master, into which the fixed texts are written once
// (DialogTextDraw), and the shown copy that the list points at. A box whose content changes while
// it is open (the name typed on the victory box) copies the master over the shown picture
// (DialogRefresh) and draws the changing part on top; the picture's record is then marked
// changed, since its bytes in the list stay the same.
//
// A box runs its own loop of screen updates until its closing event: a press of the left button
// or any key for most, Enter for the name entry, a time limit for the logo. Every frame ends like
// a frame of the main loop (SessionFrameEnd, game/ui/session.h): it goes to the session's frame
// observer, so the headless driver and the tests can answer boxes, and the run's frame limit, a
// close request from the window manager or an observer that says stop ends the box and the game
// (session.quit). Over the table the title bar keeps showing the status line as it changes (the
// victory box opens before the table has shown the winning move). The window callbacks wait while
// a box is open: a box can be opened from inside a rules operation (the deal warning, victory),
// which must not be re-entered by a click on the table.
//
// Closing puts the table's list back, shows a frame, releases the still and the pictures and
// gives the clock back the state it had. A picture that cannot be loaded leaves the box without
// it: the still is shown, and the box still waits for its event and closes as usual.
//
// The two fonts of the boxes are made at start-up (the table's hints are written in the plain one)
// and kept for the run, as is the pause's hourglass, loaded at the first pause; they live in the
// session (DialogKeep, dialogs/dialog_keep.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "game/time_score.h"
#include "game/ui/dialogs/dialog_text.h"
#include "game/ui/open_screen.h"
#include "game/ui/settings/settings.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/image.h"
#include "platform/keyboard.h"

namespace dh {

struct GameSession;

// Image records of the list: the still and the picture, then the end mark.
inline constexpr uint32_t kDialogListSize = 2 * 25 + 8;

class OpenDialog {
  public:
    OpenDialog(GameSession& session, OpenScreenKind kind, const char* name);
    ~OpenDialog();
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    GameSession& session;
    Image master;          // the box's picture with its fixed texts; empty when not loaded
    Image shown;           // what the list shows; empty when not loaded
    ImageView borrowed;    // a picture owned elsewhere shown instead (the hourglass)
    Image still;           // the table as it was, without the pointer
    int32_t x = 0, y = 0;  // the picture's place in the table window
    std::array<uint8_t, kDialogListSize> records{};
    uint8_t* pictureRecord = nullptr;
    // The box stands over the table, whose status line the title bar keeps up to date.
    bool statusShown = false;

  private:
    ClockHold hold_;
    OpenScreenScope screen_;
    std::span<uint8_t> tableList_;
};

// Where the box's still comes from: the table as it stands (the usual case), or a list of records
// of the caller's (the logo, which is shown before the table has its first frame).
struct DialogBackdrop {
    std::span<uint8_t> records;  // empty: the table
};

// The empty cloth ("Blank.bmp") as a list of its own: the still of a box shown before the table
// has had a frame (the logo, the first start). On the heap, since the record points at the
// picture.
struct BlankTable {
    Image picture;
    std::array<uint8_t, kTableImageRecord + kTableEndMark> records{};
};
std::unique_ptr<BlankTable> BlankTableMake();

// Opens the box with the picture `picture` ("Pergament.bmp", "Sieg.bmp", ...); `name` is what the
// headless driver prints for it ("about", "victory", ...). A picture that fails to load leaves
// master and shown empty; the box is there all the same.
std::unique_ptr<OpenDialog> DialogOpen(GameSession& session, const char* picture, const char* name,
                                       DialogBackdrop backdrop = {});
// The same with a picture the caller owns and lends for the box's life (the pause's hourglass),
// under the open screen `kind`.
std::unique_ptr<OpenDialog> DialogOpenBorrowed(GameSession& session, ImageView picture,
                                               OpenScreenKind kind);

// The fixed texts into the master; the y below the last line.
int32_t DialogTextDraw(OpenDialog& dialog, std::span<const DialogTextRecord> records);
// The master copied over the shown picture, which the next frame shows again.
void DialogRefresh(OpenDialog& dialog);

// A line being edited, centred on the shown picture (moved right by `offset`) at `y`, with the
// editor's mark under the character at `cursor`: "_" while the Insert mode is off, a full block
// while it is on. The caller refreshes the shown picture first.
void DialogEditLineDraw(OpenDialog& dialog, TextBytes text, uint32_t cursor, int32_t y,
                        int32_t offset);

// One frame of a box: the title bar's status line brought up to date (over the table), the screen
// updated, and the frame ended as every frame of the run (SessionFrameEnd: the frame limit, a close
// request, the observer). False when the game is to end (session.quit is then set).
bool DialogFrame(OpenDialog& dialog);
// Takes the press of the left button recorded since the last frame, if there was one.
bool DialogClickTake(OpenDialog& dialog);

enum class DialogEnd : uint8_t { Click, Key, Time, Quit };
struct DialogAnswer {
    DialogEnd end = DialogEnd::Quit;
    std::optional<KeyPress> key;  // the key, for DialogEnd::Key
};

// Frames until a press of the left button or any key, or until `limitMs` milliseconds have
// passed on the tick counter.
DialogAnswer DialogWait(OpenDialog& dialog, std::optional<uint32_t> limitMs = std::nullopt);

// Puts the table back and releases the box (what the destructor does, said where it happens).
void DialogClose(std::unique_ptr<OpenDialog> dialog);

}  // namespace dh
