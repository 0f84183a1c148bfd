/*
 * Maps a button number and a language to the button's hint text. Cp437 turns each text into code
 * page 437 bytes at compile time. kHints holds a span over each text, one row per button and one
 * column per language. ButtonHintText checks both indices before it reads the table.
 */
#include "game/ui/buttons/button_hints.h"

#include <array>

#include "game/cp437.h"
#include "game/variation.h"

namespace dh {

namespace {

using Text = std::span<const uint8_t>;

inline constexpr auto kUndoDe = Cp437<"Letzten Zug rückgängig machen">();
inline constexpr auto kRedoDe = Cp437<"Letzten Zug wiederherstellen">();
inline constexpr auto kFinishDe = Cp437<"Automatisches Beenden">();
inline constexpr auto kNewGameDe = Cp437<"Neues Spiel">();
inline constexpr auto kPauseDe = Cp437<"Spielpause">();
inline constexpr auto kExitDe = Cp437<"Programm beenden">();
inline constexpr auto kNextDe = Cp437<"Nächsten Kartenset laden">();
inline constexpr auto kPreviousDe = Cp437<"Vorigen Kartenset laden">();

inline constexpr auto kUndoEn = Cp437<"Undo last">();
inline constexpr auto kRedoEn = Cp437<"Redo last">();
inline constexpr auto kFinishEn = Cp437<"automatic end">();
inline constexpr auto kNewGameEn = Cp437<"New game">();
inline constexpr auto kPauseEn = Cp437<"Pause game">();
inline constexpr auto kExitEn = Cp437<"Exit program">();
inline constexpr auto kNextEn = Cp437<"Load next cardset">();
inline constexpr auto kPreviousEn = Cp437<"Load previous cardset">();

// Ties kButtonHintCapacity to the German undo text's length, so changing that text without the
// constant stops compilation.
static_assert(kUndoDe.size() == kButtonHintCapacity);

// [button 0..7][language]
const std::array<std::array<Text, kLanguageCount>, kButtonCount> kHints = {{
    {Text(kUndoDe), Text(kUndoEn)},
    {Text(kRedoDe), Text(kRedoEn)},
    {Text(kFinishDe), Text(kFinishEn)},
    {Text(kNewGameDe), Text(kNewGameEn)},
    {Text(kPauseDe), Text(kPauseEn)},
    {Text(kExitDe), Text(kExitEn)},
    {Text(kNextDe), Text(kNextEn)},
    {Text(kPreviousDe), Text(kPreviousEn)},
}};

}  // namespace

std::span<const uint8_t> ButtonHintText(uint32_t button, Language language) {
    // The column is the numeric value of the Language, so the German texts stand in column 0.
    const auto l = static_cast<uint32_t>(language);
    // Out-of-range buttons or language values give an empty span instead of reading past kHints.
    if (button < 1 || button > kButtonCount || l >= kLanguageCount) return {};
    return kHints[button - 1][l];
}

}  // namespace dh
