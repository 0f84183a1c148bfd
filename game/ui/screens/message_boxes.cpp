#include "game/ui/screens/message_boxes.h"

#include <array>

#include "game/ui/dialogs/highscore_list.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/table/table_drawing.h"
#include "game/ui/texts/dialog_texts.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"
#include "platform/mouse.h"

namespace dh {

namespace {

constexpr uint32_t kLogoLimitMs = 3072;
constexpr int32_t kLogoPointerX = 512, kLogoPointerY = 384;
// The keys stand this far under the last line of the rules (the German rules leave room for their
// three lines above the parchment's lower edge, no more).
constexpr int32_t kHelpKeysGap = 4;

// The parchment with one centred text.
void ParchmentShow(GameSession& session, const char* name, DialogText text, int32_t yStep) {
    const std::array<DialogTextRecord, 1> records = {
        DialogTextRecord{TextPick(text, session.settings.TextLanguage()), true, 0, yStep}};
    MessageShow(session, "Pergament.bmp", name, records);
}

}  // namespace

void MessageShow(GameSession& session, const char* picture, const char* name,
                 std::span<const DialogTextRecord> records) {
    std::unique_ptr<OpenDialog> dialog = DialogOpen(session, picture, name);
    DialogTextDraw(*dialog, records);
    DialogRefresh(*dialog);
    DialogWait(*dialog);
    DialogClose(std::move(dialog));
}

void LogoShow(GameSession& session) {
    // The table has not had a frame yet: the logo stands on the empty cloth.
    const std::unique_ptr<BlankTable> blank = BlankTableMake();
    MouseSet(kLogoPointerX, kLogoPointerY);
    std::unique_ptr<OpenDialog> dialog =
        DialogOpen(session, "Logo.bmp", "logo", DialogBackdrop{blank->records});
    DialogRefresh(*dialog);
    DialogWait(*dialog, kLogoLimitMs);
    DialogClose(std::move(dialog));
}

void AboutShow(GameSession& session) {
    ParchmentShow(session, "about", DialogText::About, 100);
}

void HelpShow(GameSession& session) {
    // The rules as they always stood, and the keys in a block of their own below them.
    const Language language = session.settings.TextLanguage();
    const std::array<DialogTextRecord, 2> records = {
        DialogTextRecord{TextPick(DialogText::Help, language), true, 0, 40},
        DialogTextRecord{TextPick(DialogText::HelpKeys, language), true, 0, kHelpKeysGap},
    };
    MessageShow(session, "Pergament.bmp", "help", records);
}

void DealWarningShow(GameSession& session) {
    ParchmentShow(session, "deal-warning", DialogText::DealWarning, 100);
}

void HintLostShow(GameSession& session) {
    ParchmentShow(session, "hint-lost", DialogText::HintLost, 100);
}

void HighscoresShow(GameSession& session) {
    const Language language = session.settings.TextLanguage();
    const Variation variation = session.game.variation;
    const HighscoreColumn names = HighscoreNamesColumn(session.settings, variation, language);
    const HighscoreColumn scores = HighscoreScoresColumn(session.settings, variation, language);
    // The name and score columns go back up by their own twelve lines, beside the places.
    constexpr int32_t kColumnUp = -12 * kDialogLineHeight;
    const std::array<DialogTextRecord, 4> records = {
        DialogTextRecord{TextPick(DialogText::HighscoreTitle, language), true, 20, 60},
        DialogTextRecord{TextPick(DialogText::HighscorePlaces, language), true, -80, 0},
        DialogTextRecord{std::span(names.bytes).first(names.length), true, 20, kColumnUp},
        DialogTextRecord{std::span(scores.bytes).first(scores.length), true, 140, kColumnUp},
    };
    MessageShow(session, "Sieg.bmp", "highscores", records);
}

}  // namespace dh
