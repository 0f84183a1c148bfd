/*
 * Builds the undo or redo count texts for both menu languages and the button caption from one
 * decimal rendering of the count. Each text is composed into its fixed array without bounds
 * checks, relying on the capacities: at most ten digits, the length of the largest u32, plus the
 * prefix and brackets.
 */
#include "game/history_counts.h"

#include <algorithm>

#include "game/cp437.h"
#include "platform/decimal.h"

namespace dh {

namespace {
inline constexpr auto kUndoGerman = Cp437<"Zug rückgängig machen (">();
inline constexpr auto kUndoEnglish = Cp437<"Undo last (">();
inline constexpr auto kRedoGerman = Cp437<"Zug wiederholen (">();
inline constexpr auto kRedoEnglish = Cp437<"Redo last (">();

using Bytes = std::span<const uint8_t>;

// prefix + digits + ")" into `text`.
void Compose(CountText& text, std::span<const uint8_t> prefix, std::span<const uint8_t> digits) {
    // 34 bytes hold the longest prefix, ten digits and the closing bracket.
    auto end = std::copy(prefix.begin(), prefix.end(), text.chars.begin());
    end = std::copy(digits.begin(), digits.end(), end);
    *end++ = ')';
    text.length = static_cast<uint32_t>(end - text.chars.begin());
}
}  // namespace

void CountTextsWrite(HistoryCountTexts& texts, HistorySide side, uint32_t count) {
    std::array<uint8_t, 10> field{};
    // The digits run from the start of the field to the returned end: a count of 12 gives "12", so
    // the English menu reads "Undo last (12)".
    const uint8_t* digitsEnd = FormatDecimal10(count, field);
    const std::span<const uint8_t> digits(field.data(),
                                          static_cast<std::size_t>(digitsEnd - field.data()));
    const bool undo = side == HistorySide::Undo;
    // The side chooses both the pair of menu texts and the caption written below, so one call
    // never touches the other side's texts.
    std::array<CountText, kLanguageCount>& menu = undo ? texts.undo : texts.redo;
    Compose(menu[static_cast<uint32_t>(Language::German)],
            undo ? Bytes(kUndoGerman) : Bytes(kRedoGerman), digits);
    Compose(menu[static_cast<uint32_t>(Language::English)],
            undo ? Bytes(kUndoEnglish) : Bytes(kRedoEnglish), digits);

    CountCaption& caption = undo ? texts.undoCaption : texts.redoCaption;
    // "(" plus ten digits plus ")" is exactly the caption's 12 bytes.
    auto end = caption.chars.begin();
    *end++ = '(';
    end = std::copy(digits.begin(), digits.end(), end);
    *end++ = ')';
    caption.length = static_cast<uint32_t>(end - caption.chars.begin());
}

}  // namespace dh
