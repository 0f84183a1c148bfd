// The texts the rules engine hands to the presentation, in code page 437.
//
// Message texts end with a zero byte and break their lines with a carriage return (0x0D), as the
// message boxes expect; menu entries carry no terminator (their length travels beside them).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/cp437.h"
#include "game/language.h"
#include "game/text_lines.h"

namespace dh {

// Shown when a row is to be dealt while a work pile is empty. Both end with an empty line.
inline constexpr auto kDealWarningGerman =
    Cp437Message<"Achtung", "", "Für diese Aktion müssen alle Arbeitsstapel",
                 "mit mindestens einer Karte belegt sein.", "">();
inline constexpr auto kDealWarningEnglish =
    Cp437Message<"Attention", "", "To perform this action, all work piles have",
                 "to be filled with at least one card", "">();

constexpr std::span<const uint8_t> DealWarningText(Language language) {
    if (language == Language::German) return kDealWarningGerman;
    return kDealWarningEnglish;
}

// The menu entry of the automatic turn names what choosing it would do.
inline constexpr auto kAutoTurnOffGerman = Cp437<"automatisches Wenden ausschalten">();
inline constexpr auto kAutoTurnOnGerman = Cp437<"automatisches Wenden anschalten">();
inline constexpr auto kAutoTurnOffEnglish = Cp437<"Switch automatic turn off">();
inline constexpr auto kAutoTurnOnEnglish = Cp437<"Switch automatic turn on">();

constexpr std::span<const uint8_t> AutoTurnMenuText(bool autoTurnOn, Language language) {
    if (language == Language::German) {
        if (autoTurnOn) return kAutoTurnOffGerman;
        return kAutoTurnOnGerman;
    }
    if (autoTurnOn) return kAutoTurnOffEnglish;
    return kAutoTurnOnEnglish;
}

}  // namespace dh
