// The victory box. A score that does not beat place 10 of the variation's list only gets the
// congratulation; one that does asks for a name on the line below the text, enters it where it
// belongs and saves the settings at once, so a win survives whatever happens next.
//
// The name is edited in place with the keyboard's line editor (always overwriting), 20 characters
// at most, and kept in the session: the next entry of the run offers it again with the cursor on
// its first character, so a player who wins twice only presses Enter. Only Enter ends the entry;
// Escape and presses of the mouse do nothing here. A game that ends during the entry (a close
// request) enters nothing.
#include <algorithm>
#include <array>

#include "game/ui/dialogs/highscore_list.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/session.h"
#include "game/ui/texts/dialog_texts.h"
#include "platform/bytes.h"
#include "platform/keyboard.h"

namespace dh {

namespace {

constexpr int32_t kVictoryOffset = 20;
constexpr int32_t kVictoryYStep = 60;
constexpr uint32_t kNameVisible = 100;

}  // namespace

void VictoryShow(GameSession& session) {
    const Language language = session.settings.TextLanguage();
    const Variation variation = session.game.variation;
    const uint32_t score = session.game.state.score.load();
    if (!HighscoreQualifies(session.settings, variation, score)) {
        const std::array<DialogTextRecord, 1> text = {DialogTextRecord{
            TextPick(DialogText::VictoryNoEntry, language), true, kVictoryOffset, kVictoryYStep}};
        MessageShow(session, "Sieg.bmp", "victory", text);
        return;
    }
    std::unique_ptr<OpenDialog> dialog = DialogOpen(session, "Sieg.bmp", "victory");
    const std::array<DialogTextRecord, 1> text = {DialogTextRecord{
        TextPick(DialogText::VictoryNameEntry, language), true, kVictoryOffset, kVictoryYStep}};
    const int32_t nameY = DialogTextDraw(*dialog, text);

    std::array<uint8_t, kHighscoreNameSize + 1>& name = session.dialogs.victoryName;
    LineEditField field;
    field.text = std::span(name).first(kHighscoreNameSize);
    field.visibleWidth = kNameVisible;
    field.cursor = 0;
    OpenDialog& open = *dialog;
    field.redraw = [&open, &name, &field, nameY] {
        DialogRefresh(open);
        DialogEditLineDraw(open, BytesBeforeZero(name), field.cursor, nameY, kVictoryOffset);
    };
    field.redraw();
    for (;;) {
        if (!DialogFrame(open)) return;  // the game ends: nothing is entered
        DialogClickTake(open);           // presses are not an answer here
        if (LineEditKey(field) == kScanEnter) break;
    }
    HighscoreInsert(session.settings, variation, score, name);
    // A save that fails keeps the old file; the entry stays in the list of this run.
    SessionSettingsSave(session);
    DialogClose(std::move(dialog));
}

}  // namespace dh
