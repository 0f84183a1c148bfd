// The counts of the two histories as the menu and the buttons show them.
//
// The menu entries read "Zug rückgängig machen (12)" / "Undo last (12)" and "Zug wiederholen (3)"
// / "Redo last (3)"; the Undo and Redo buttons carry "(12)" and "(3)". Both languages are kept,
// as code page 437 bytes with their length.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/language.h"

namespace dh {

// Longest prefix (23) + ten digits + ")".
inline constexpr uint32_t kCountTextCapacity = 34;
// "(" + ten digits + ")".
inline constexpr uint32_t kCountCaptionCapacity = 12;

struct CountText {
    uint32_t length = 0;
    std::array<uint8_t, kCountTextCapacity> chars{};

    std::span<const uint8_t> Bytes() const { return std::span(chars).first(length); }
};

struct CountCaption {
    uint32_t length = 0;
    std::array<uint8_t, kCountCaptionCapacity> chars{};

    std::span<const uint8_t> Bytes() const { return std::span(chars).first(length); }
};

enum class HistorySide : uint8_t { Undo, Redo };

struct HistoryCountTexts {
    std::array<CountText, kLanguageCount> undo{};
    std::array<CountText, kLanguageCount> redo{};
    CountCaption undoCaption;
    CountCaption redoCaption;

    const CountText& Menu(HistorySide side, Language language) const {
        return (side == HistorySide::Undo ? undo : redo)[static_cast<uint32_t>(language)];
    }
};

// Writes the menu texts of both languages and the button caption for `count` records.
void CountTextsWrite(HistoryCountTexts& texts, HistorySide side, uint32_t count);

}  // namespace dh
