// The hint shown in a box under the pointer while it rests on a button, in both languages.
#pragma once

#include <cstdint>
#include <span>

#include "game/language.h"

namespace dh {

// The longest hint ("Letzten Zug rückgängig machen").
inline constexpr uint32_t kButtonHintCapacity = 29;

// The hint of button `button` (1..8) as code page 437 bytes; empty for any other number.
std::span<const uint8_t> ButtonHintText(uint32_t button, Language language);

}  // namespace dh
