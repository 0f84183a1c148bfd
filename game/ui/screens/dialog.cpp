/*
 * Builds and runs the message boxes. DialogOpen and DialogOpenBorrowed make an OpenDialog, whose
 * constructor holds the clock, sets the open screen and saves the table window's list. DialogStart
 * then draws the still, writes the box's own list and swaps it into the table window. Frames go
 * through DialogFrame and clicks through DialogClickTake, and DialogWait combines them with the
 * keyboard and a time limit. Destroying the OpenDialog, which DialogClose does, puts the table's
 * list back and shows one frame with callbacks held.
 */
#include "game/ui/screens/dialog.h"

#include <algorithm>

#include "game/screen_size.h"
#include "game/ui/dialogs/dialog_picture.h"
#include "game/ui/game_session.h"
#include "game/ui/session.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "platform/ticks.h"

namespace dh {

namespace {

constexpr int32_t kEditCharWidth = 8;  // the editor's mark moves by the system font's cell
constexpr int32_t kEditMarkBelow = 5;
constexpr uint8_t kEditMarkOverwrite = '_';
constexpr uint8_t kEditMarkInsert = 0xDB;  // full block

// The still and the picture (when there is one) into the dialog's own list.
void DialogListBuild(OpenDialog& dialog) {
    DrawListWriter list(dialog.records);
    // A still that could not be created is left out, and the list then starts with the picture.
    if (dialog.still) {
        list.Image(0, 0, dialog.still.Width(), dialog.still.Height(), dialog.still.Object(), 0);
    }
    // A borrowed view is used in place of the box's own shown picture.
    const ImageView picture = dialog.borrowed ? dialog.borrowed : dialog.shown.View();
    if (picture) {
        // Centred on the screen; a picture wider than the screen gets a negative x, and
        // RecClampS16 limits it to 16 bits in the record. E.g. on a screen 640 wide, a picture 300
        // wide gives x = 170.
        dialog.x = (static_cast<int32_t>(kScreenWidth) - static_cast<int32_t>(picture.Width())) / 2;
        dialog.y =
            (static_cast<int32_t>(kScreenHeight) - static_cast<int32_t>(picture.Height())) / 2;
        // The record's address is kept so that DialogRefresh can set its changed flag; it stays
        // null when there is no picture.
        dialog.pictureRecord =
            list.Image(RecClampS16(dialog.x), RecClampS16(dialog.y), picture.Width(),
                       picture.Height(), picture.Object(), kDrawTransparent);
    }
}

std::unique_ptr<OpenDialog> DialogStart(std::unique_ptr<OpenDialog> dialog,
                                        DialogBackdrop backdrop) {
    GameSession& session = dialog->session;
    DialogFontsMake(session.dialogs.fonts);
    dialog->still = ImageCreate(kTableWidth, kTableHeight, static_cast<uint8_t>(ScreenDepth()), 0);
    if (dialog->still) {
        if (!backdrop.records.empty()) {
            // A caller's list is drawn into the still in place of the table.
            DrawList(backdrop.records, dialog->still.View());
        } else {
            SessionStillDraw(session, dialog->still.View());
        }
    }
    DialogListBuild(*dialog);
    // Over the table the title bar goes on showing the game's status line; the logo and the first
    // start stand on the empty cloth before there is a game to show.
    dialog->statusShown = backdrop.records.empty();
    // Without a table window the list is built but shown nowhere.
    if (session.window) session.window->drawList = dialog->records;
    // A press that was under way belongs to the table, not to the box.
    SessionButtonChangeForget(session);
    ScreenInvalidate();
    return dialog;
}

}  // namespace

OpenDialog::OpenDialog(GameSession& owner, OpenScreenKind kind, const char* name)
    : session(owner),
      hold_(owner.game),
      screen_(owner.openScreen, kind, name),
      tableList_(owner.window ? owner.window->drawList : std::span<uint8_t>{}) {}

OpenDialog::~OpenDialog() {
    // The table's list goes back before the invalidate, so the frame shown here draws the table. A
    // press made over the box is forgotten rather than passed on. The open screen and the clock
    // are restored only after this body, when the members are destroyed.
    if (session.window) session.window->drawList = tableList_;
    SessionButtonChangeForget(session);
    ScreenInvalidate();
    ScreenUpdate(WindowCallbacks::Held);
}

std::unique_ptr<OpenDialog> DialogOpen(GameSession& session, const char* picture, const char* name,
                                       DialogBackdrop backdrop) {
    auto dialog = std::make_unique<OpenDialog>(session, OpenScreenKind::Dialog, name);
    dialog->master = DialogPictureLoad(picture);
    if (dialog->master) dialog->shown = ImageDuplicate(dialog->master.View());
    // If the copy fails the master is dropped too, so master and shown are either both loaded or
    // both empty.
    if (!dialog->shown) dialog->master = Image();
    return DialogStart(std::move(dialog), backdrop);
}

std::unique_ptr<OpenDialog> DialogOpenBorrowed(GameSession& session, ImageView picture,
                                               OpenScreenKind kind) {
    auto dialog = std::make_unique<OpenDialog>(session, kind, "");
    dialog->borrowed = picture;
    return DialogStart(std::move(dialog), {});
}

std::unique_ptr<BlankTable> BlankTableMake() {
    auto blank = std::make_unique<BlankTable>();
    blank->picture = ImageLoad("Blank.bmp", 0);
    DrawListWriter list(blank->records);
    if (blank->picture) {
        list.Image(0, 0, kTableWidth, kTableHeight, blank->picture.Object(), 0);
    }
    return blank;
}

void DialogEditLineDraw(OpenDialog& dialog, TextBytes text, uint32_t cursor, int32_t y,
                        int32_t offset) {
    if (!dialog.shown) return;
    const DialogFonts& fonts = dialog.session.dialogs.fonts;
    // Without the plain font the width counts as zero, and the line starts at the centre plus
    // offset.
    const uint32_t width = fonts.plain ? DialogLineWidth(text, *fonts.plain) : 0;
    const int32_t x =
        (static_cast<int32_t>(dialog.shown.Width()) - static_cast<int32_t>(width)) / 2 + offset;
    const ImageView picture = dialog.shown.View();
    DialogLineDraw(picture, x, y, text, fonts);
    const std::array<uint8_t, 1> mark = {LineEditInsertMode() ? kEditMarkInsert
                                                              : kEditMarkOverwrite};
    // The mark sits 5 pixels lower and 8 pixels right per character before the cursor; e.g. cursor
    // 3 puts it 24 pixels right of the line's start.
    DialogLineDraw(picture, x + kEditCharWidth * static_cast<int32_t>(cursor), y + kEditMarkBelow,
                   mark, fonts);
}

int32_t DialogTextDraw(OpenDialog& dialog, std::span<const DialogTextRecord> records) {
    return DialogTextDraw(dialog.master.View(), records, dialog.session.dialogs.fonts);
}

void DialogRefresh(OpenDialog& dialog) {
    if (!dialog.master || !dialog.shown) return;
    const std::span<uint8_t> from = dialog.master.Bytes();
    const std::span<uint8_t> to = dialog.shown.Bytes();
    // Bytes are copied only when the sizes match; otherwise shown is left as it is.
    if (from.size() == to.size()) std::copy(from.begin(), from.end(), to.begin());
    // The list's bytes stay the same, so this changed flag is what makes the screen draw the
    // picture again.
    if (dialog.pictureRecord != nullptr) {
        RecSet16(dialog.pictureRecord, kRecFlags,
                 static_cast<uint16_t>(RecGet16(dialog.pictureRecord, kRecFlags) | kDrawChanged));
    }
}

bool DialogFrame(OpenDialog& dialog) {
    GameSession& session = dialog.session;
    if (dialog.statusShown) SessionTitleRefresh(session);
    ScreenUpdate(WindowCallbacks::Held);
    return SessionFrameEnd(session);
}

bool DialogClickTake(OpenDialog& dialog) {
    // The recorded change is taken first and accepted only when the buttons read exactly 1; a
    // change that reads otherwise is still used up.
    return SessionButtonChangeTake(dialog.session) && dialog.session.window->buttons == 1;
}

DialogAnswer DialogWait(OpenDialog& dialog, std::optional<uint32_t> limitMs) {
    const uint32_t start = TickCountRead();
    for (;;) {
        if (!DialogFrame(dialog)) return {DialogEnd::Quit, std::nullopt};
        if (DialogClickTake(dialog)) return {DialogEnd::Click, std::nullopt};
        if (const std::optional<KeyPress> key = KeyRead()) return {DialogEnd::Key, key};
        // The limit is checked after click and key, so input on the same frame wins. Unsigned
        // subtraction keeps the elapsed time right across a wrap of the tick counter.
        if (limitMs && TickCountRead() - start >= *limitMs) return {DialogEnd::Time, std::nullopt};
    }
}

void DialogClose(std::unique_ptr<OpenDialog> dialog) {
    dialog.reset();
}

}  // namespace dh
