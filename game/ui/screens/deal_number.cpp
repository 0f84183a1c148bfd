/*
 * Asks for a deal number in a message box. The current deal's number is turned into typed digits
 * and drawn as an edit line below the box's text. A loop of dialog frames then reads keys until
 * Enter with at least one digit, or Escape. Each accepted edit copies the master over the shown
 * picture and draws the line again. Mouse presses are taken each frame and thrown away.
 */
#include "game/ui/screens/deal_number.h"

#include <array>
#include <charconv>

#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/texts/dialog_texts.h"
#include "platform/keyboard.h"

namespace dh {

namespace {

constexpr int32_t kTextYStep = 100;
constexpr uint32_t kDigitsMost = 10;  // 4294967295

// The digits typed so far and their value, kept in step.
struct DigitLine {
    std::array<uint8_t, kDigitsMost> digits{};
    uint32_t length = 0;
    uint64_t value = 0;

    bool Add(uint8_t digit) {
        // The value is 64-bit, so value * 10 + digit cannot wrap before the check. E.g. 429496729
        // followed by '6' gives 4294967296 and is refused, while '5' is taken.
        const uint64_t next = value * 10 + (digit - '0');
        if (length == kDigitsMost || next > 0xFFFFFFFFull) return false;
        digits[length++] = digit;
        value = next;
        return true;
    }
    bool RemoveLast() {
        if (length == 0) return false;
        --length;
        // Integer division drops the last digit, keeping value in step with length: 1234 becomes
        // 123.
        value /= 10;
        return true;
    }
};

DigitLine DigitLineOf(uint32_t number) {
    std::array<char, kDigitsMost> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
    DigitLine line;
    // Add's result can be ignored here, since a uint32_t never has more than ten digits nor
    // exceeds the limit.
    for (const char* c = text.data(); c != written.ptr; ++c)
        line.Add(static_cast<uint8_t>(*c));
    return line;
}

}  // namespace

std::optional<uint32_t> DealNumberAsk(GameSession& session) {
    std::unique_ptr<OpenDialog> dialog = DialogOpen(session, "Pergament.bmp", "deal-number");
    const std::array<DialogTextRecord, 1> text = {
        DialogTextRecord{TextPick(DialogText::DealNumberEntry, session.settings.TextLanguage()),
                         true, 0, kTextYStep}};
    const int32_t lineY = DialogTextDraw(*dialog, text);
    DigitLine line = DigitLineOf(session.game.dealNumber);
    OpenDialog& open = *dialog;
    const auto redraw = [&open, &line, lineY] {
        DialogRefresh(open);
        DialogEditLineDraw(open, std::span(line.digits).first(line.length), line.length, lineY, 0);
    };
    redraw();
    for (;;) {
        // The box is not closed explicitly here; the unique_ptr's destructor still puts the table
        // back on return.
        if (!DialogFrame(open)) return std::nullopt;  // the game ends
        DialogClickTake(open);                        // presses are not an answer here
        const std::optional<KeyPress> key = KeyRead();
        if (!key) continue;
        if (key->scanCode == kScanEscape) break;
        if (key->scanCode == kScanEnter && line.length > 0) {
            DialogClose(std::move(dialog));
            return static_cast<uint32_t>(line.value);
        }
        // Backspace removes a digit. Any other key counts only as a character '0' to '9', which is
        // checked before Add is reached.
        const bool changed =
            key->scanCode == kScanBackspace
                ? line.RemoveLast()
                : key->character >= '0' && key->character <= '9' && line.Add(key->character);
        if (changed) redraw();
    }
    DialogClose(std::move(dialog));
    return std::nullopt;
}

}  // namespace dh
