// Keyboard input: scan codes in, characters out.
//
// The window's key messages arrive as PC scan codes of set 1 (a release is the code plus 128) and
// feed KeyEvent, which keeps the held modifiers and a ring buffer of pressed keys. The game takes
// one key per frame with KeyRead, which translates it through a German layout at the moment of
// reading: the modifiers that count are the ones held when the key is read, not when it was
// pressed. Ctrl, Shift, Alt and Caps Lock are never buffered; Caps Lock acts as a shift lock that a
// release of either Shift key lets go. LineEditKey builds a one-line overwrite editor on top of
// KeyRead. Everything here runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace dh {

inline constexpr uint8_t kScanEscape = 0x01;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanEnter = 0x1C;
inline constexpr uint8_t kScanCtrl = 0x1D;
inline constexpr uint8_t kScanShiftLeft = 0x2A;
inline constexpr uint8_t kScanShiftRight = 0x36;
inline constexpr uint8_t kScanAlt = 0x38;
inline constexpr uint8_t kScanSpace = 0x39;
inline constexpr uint8_t kScanCapsLock = 0x3A;
inline constexpr uint8_t kScanF1 = 0x3B;
inline constexpr uint8_t kScanF2 = 0x3C;
inline constexpr uint8_t kScanF10 = 0x44;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanPageUp = 0x49;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanPageDown = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDelete = 0x53;
inline constexpr uint8_t kScanRelease = 0x80;

// KeyModifiers bits. Ctrl changes no character; the game reads it beside the key for its
// shortcuts (Ctrl+Z and the like).
inline constexpr uint8_t kModifierCtrl = 0x01;
inline constexpr uint8_t kModifierAlt = 0x02;
inline constexpr uint8_t kModifierShift = 0x04;

// The three layout tables, plain, with Shift and with Alt, 128 bytes each; 0 is no character.
// Characters above 127 are code page 850 bytes of the German letters and signs.
extern const std::array<uint8_t, 384> kKeyLayout;

// One key of KeyRead: either (0, character) or (scan code, 0).
struct KeyPress {
    uint8_t scanCode;
    uint8_t character;
    bool operator==(const KeyPress&) const = default;
};

// A scan code from the window (plus 128 for a release).
void KeyEvent(uint8_t code);
// The next key, translated with the modifiers held now; nothing when no key waits.
std::optional<KeyPress> KeyRead();
uint8_t KeyModifiersRead();
// Number of keys waiting.
uint32_t KeyBufferCount();
// Empties the buffer and releases the modifiers (and the shared Insert mode).
void KeyStateReset();

// One text entry field. The owner fills it; LineEditKey edits `text` in place (always
// overwriting), moves `cursor`, and reports through the outputs, which may be null.
struct LineEditField {
    uint16_t* cursorX = nullptr;      // pixel column of the cursor after each change
    uint32_t* cursorShape = nullptr;  // receives the shape of the new mode when Insert is pressed
    int32_t baseX = 0;                // pixel column of the first visible character
    int32_t y = 0;                    // pixel row, for the owner's drawing
    uint32_t shapeModeOff = 0;
    uint32_t shapeModeOn = 0;
    uint32_t* visibleStart = nullptr;  // position of the first visible character
    std::span<uint8_t> text;           // the field's characters; its size is the field length
    uint32_t visibleWidth = 0;         // characters shown
    std::function<void()> redraw;      // called after each change
    uint32_t cursor = 0;               // 0 to text.size()
};

// Takes at most one key and applies it: kScanEnter after Enter, kScanEscape after Escape, else 0.
uint8_t LineEditKey(LineEditField& field);
// The Insert mode shared by all fields (it only chooses the cursor shape).
bool LineEditInsertMode();

}  // namespace dh
