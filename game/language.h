// The two languages of every shown text. The rules keep both versions of their texts up to date,
// so that switching the language at any time only picks the other text.
#pragma once

#include <cstdint>

namespace dh {

enum class Language : uint8_t { German = 0, English = 1 };
inline constexpr uint32_t kLanguageCount = 2;

}  // namespace dh
