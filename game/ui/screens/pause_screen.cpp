/*
 * Opens the hourglass as a borrowed dialog and polls it frame by frame until the pause ends. The
 * hourglass picture is loaded into the session on the first pause only.
 */
#include "game/ui/screens/pause_screen.h"

#include "game/ui/dialogs/dialog_picture.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"

namespace dh {

namespace {
constexpr KeyPress kSpace{0, ' '};
constexpr KeyPress kEscape{kScanEscape, 0};
}  // namespace

std::optional<KeyPress> PauseShow(GameSession& session) {
    Image& hourglass = session.dialogs.hourglass;
    if (!hourglass) hourglass = DialogPictureLoad("Sanduhr.bmp");
    std::unique_ptr<OpenDialog> pause =
        DialogOpenBorrowed(session, hourglass.View(), OpenScreenKind::Pause);
    for (;;) {
        if (!DialogFrame(*pause)) return std::nullopt;
        if (DialogClickTake(*pause)) return std::nullopt;
        // Any key other than Space or Escape is read here and dropped.
        const std::optional<KeyPress> key = KeyRead();
        if (key && (*key == kSpace || *key == kEscape)) return key;
    }
}

}  // namespace dh
