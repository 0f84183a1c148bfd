/*
 * Builds the statistics box on the victory picture from four text records: a title put together in
 * a fixed buffer, the labels, the figures moved back up beside the labels, and the keys. It waits
 * for one answer and closes the dialog. Only a Delete key then counts as a reset.
 */
#include "game/ui/screens/statistics_box.h"

#include <array>

#include "game/ui/dialogs/statistics_lines.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/texts/dialog_texts.h"
#include "game/ui/texts/menu_texts.h"

namespace dh {

namespace {

// The title's line, the variation's name under it and an empty line, as one dialog text.
struct TitleText {
    std::array<uint8_t, 64> bytes{};
    uint32_t length = 0;
    void Append(TextBytes text) {
        for (const uint8_t byte : text) {
            if (byte == 0) break;
            // Copying stops at the first zero byte. The length + 1 < size test keeps the last slot
            // free, so the zero-filled array always ends in a terminator.
            if (length + 1 < bytes.size()) bytes[length++] = byte;
        }
    }
};

}  // namespace

StatisticsAnswer StatisticsShow(GameSession& session) {
    std::unique_ptr<OpenDialog> dialog = DialogOpen(session, "Sieg.bmp", "statistics");
    const Language language = session.settings.TextLanguage();
    const Variation variation = session.game.variation;
    TitleText title;
    title.Append(TextPick(DialogText::StatisticsTitle, language));
    title.Append(TextPick(VariationMenuText(variation), language));
    // Two carriage returns end the variation's line and leave one empty line below it.
    constexpr std::array<uint8_t, 2> kBreaks = {0x0D, 0x0D};
    title.Append(kBreaks);
    const StatisticsColumn values = StatisticsValuesColumn(session.statistics.Of(variation));
    // The figures go back up beside their labels, as the highscore list's columns do.
    constexpr int32_t kColumnUp = -static_cast<int32_t>(kStatisticsLineCount) * kDialogLineHeight;
    // The title's span takes length + 1 bytes so that its terminating zero goes along; that byte
    // is always zero because Append never fills it.
    const std::array<DialogTextRecord, 4> records = {
        DialogTextRecord{std::span(title.bytes).first(title.length + 1), true, 20, 60},
        DialogTextRecord{TextPick(DialogText::StatisticsLabels, language), true, -80, 0},
        DialogTextRecord{std::span(values.bytes).first(values.length + 1), true, 120, kColumnUp},
        DialogTextRecord{TextPick(DialogText::StatisticsKeys, language), true, 20,
                         kDialogLineHeight},
    };
    DialogTextDraw(*dialog, records);
    DialogRefresh(*dialog);
    const DialogAnswer answer = DialogWait(*dialog);
    DialogClose(std::move(dialog));
    const bool reset =
        answer.end == DialogEnd::Key && answer.key && answer.key->scanCode == kScanDelete;
    return reset ? StatisticsAnswer::Reset : StatisticsAnswer::Close;
}

}  // namespace dh
