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

namespace dh {

namespace rules_texts_detail {
template <std::size_t A, std::size_t B>
constexpr std::array<uint8_t, A + B> Join(const std::array<uint8_t, A>& a,
                                          const std::array<uint8_t, B>& b) {
    std::array<uint8_t, A + B> joined{};
    for (std::size_t i = 0; i < A; ++i)
        joined[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        joined[A + i] = b[i];
    return joined;
}
// "\r" between the lines and a zero byte at the end.
inline constexpr std::array<uint8_t, 1> kLineBreak{0x0D};
inline constexpr std::array<uint8_t, 1> kEnd{0x00};
template <std::size_t A, std::size_t B, std::size_t C, std::size_t D>
constexpr auto Message(const std::array<uint8_t, A>& l1, const std::array<uint8_t, B>& l2,
                       const std::array<uint8_t, C>& l3, const std::array<uint8_t, D>& l4) {
    return Join(
        Join(Join(Join(Join(Join(Join(l1, kLineBreak), l2), kLineBreak), l3), kLineBreak), l4),
        kEnd);
}
}  // namespace rules_texts_detail

// Shown when a row is to be dealt while a work pile is empty.
inline constexpr auto kDealWarningGerman = rules_texts_detail::Message(
    Cp437<"Achtung">(), Cp437<"">(), Cp437<"Für diese Aktion müssen alle Arbeitsstapel">(),
    Cp437<"mit mindestens einer Karte belegt sein.">());
inline constexpr auto kDealWarningEnglish = rules_texts_detail::Message(
    Cp437<"Attention">(), Cp437<"">(), Cp437<"To perform this action, all work piles have">(),
    Cp437<"to be filled with at least one card">());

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
