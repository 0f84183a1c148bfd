/*
 * Turns scan codes into buffered keys and characters. KeyEvent folds modifier presses and releases
 * into a bit set and pushes every other press into a 256-byte ring. KeyRead pops one code and
 * looks it up in a compile-time layout table chosen by the modifiers held at that moment.
 * LineEditKey takes one KeyRead result and edits a fixed-length text field in place. All state
 * sits in one file-level KeyState, which KeyStateReset restores to its defaults.
 */
#include "platform/keyboard.h"

namespace dh {

namespace {

// The table is three 128-byte blocks, addressed as table*128 + scan code. Codes left at 0 have no
// character, so KeyRead hands them back as scan codes.
constexpr std::array<uint8_t, 384> LayoutBuild() {
    std::array<uint8_t, 384> t{};
    auto row = [&t](int table, int first, const char* chars) {
        for (int i = 0; chars[i] != '\0'; ++i)
            t[table * 128 + first + i] = static_cast<uint8_t>(chars[i]);
    };
    auto set = [&t](int table, int code, int character) {
        t[table * 128 + code] = static_cast<uint8_t>(character);
    };
    constexpr int kPlain = 0, kShift = 1, kAlt = 2;
    row(kPlain, 0x02, "1234567890");
    set(kPlain, 0x0C, 0xE1);  // ß
    set(kPlain, 0x0D, 0xEF);  // ´
    row(kPlain, 0x10, "qwertzuiop");
    set(kPlain, 0x1A, 0x81);  // ü
    row(kPlain, 0x1E, "asdfghjkl");
    set(kPlain, 0x27, 0x94);  // ö
    set(kPlain, 0x28, 0x84);  // ä
    set(kPlain, 0x2B, '#');
    row(kPlain, 0x2C, "yxcvbnm,.-");
    set(kPlain, 0x39, ' ');

    row(kShift, 0x02, "!\"");
    set(kShift, 0x04, 0xF5);  // §
    row(kShift, 0x05, "$%&/()=?");
    set(kShift, 0x0D, 0x60);  // grave accent
    row(kShift, 0x10, "QWERTZUIOP");
    set(kShift, 0x1A, 0x9A);  // Ü
    row(kShift, 0x1E, "ASDFGHJKL");
    set(kShift, 0x27, 0x99);  // Ö
    set(kShift, 0x28, 0x8E);  // Ä
    set(kShift, 0x2B, '\'');
    row(kShift, 0x2C, "YXCVBNM;:_");
    set(kShift, 0x39, ' ');

    set(kAlt, 0x03, 0xFD);  // ²
    set(kAlt, 0x04, 0xFC);  // ³
    row(kAlt, 0x08, "{[]}\\");
    set(kAlt, 0x10, '@');
    set(kAlt, 0x12, 0x8A);  // è
    set(kAlt, 0x1E, 0x85);  // à
    set(kAlt, 0x2E, 0x87);  // ç
    return t;
}

struct KeyState {
    std::array<uint8_t, 256> buffer{};
    // The indices are uint8_t, so they wrap at 256 by themselves; equal indices mean the ring is
    // empty.
    uint8_t readIndex = 0;
    uint8_t writeIndex = 0;
    uint8_t modifiers = 0;
    bool insertMode = false;
};
KeyState keys;

}  // namespace

const std::array<uint8_t, 384> kKeyLayout = LayoutBuild();

void KeyEvent(uint8_t code) {
    if (code < kScanRelease) {
        switch (code) {
            case kScanCtrl:
                keys.modifiers |= kModifierCtrl;
                return;
            case kScanAlt:
                keys.modifiers |= kModifierAlt;
                return;
            case kScanShiftLeft:
            case kScanShiftRight:
            case kScanCapsLock:
                keys.modifiers |= kModifierShift;
                return;
            default:
                break;
        }
        // With 255 keys unread the buffer is full: the new key is dropped rather than wrapping the
        // write index onto the read index, which would make all 256 look read.
        if (static_cast<uint8_t>(keys.writeIndex + 1) == keys.readIndex) return;
        keys.buffer[keys.writeIndex++] = code;
        return;
    }
    // Releases only clear modifier bits; the release of any other key is never buffered.
    switch (code) {
        case kScanCtrl | kScanRelease:
            keys.modifiers &= ~kModifierCtrl;
            break;
        case kScanAlt | kScanRelease:
            keys.modifiers &= ~kModifierAlt;
            break;
        case kScanShiftLeft | kScanRelease:
        case kScanShiftRight | kScanRelease:
            keys.modifiers &= ~kModifierShift;
            break;
        default:
            break;
    }
}

std::optional<KeyPress> KeyRead() {
    if (keys.readIndex == keys.writeIndex) return std::nullopt;
    const uint8_t code = keys.buffer[keys.readIndex++];
    // A buffered code 0 is still consumed, but it is reported as no key.
    if (code == 0) return std::nullopt;
    uint32_t index = code;
    // Shift wins over Alt when both are held. For example, code 0x1F with Alt alone reads entry
    // 0x1F + 256, which is 0, so the scan code 0x1F comes back instead of a character.
    if ((keys.modifiers & kModifierShift) != 0) {
        index += 128;
    } else if ((keys.modifiers & kModifierAlt) != 0) {
        index += 256;
    }
    const uint8_t character = kKeyLayout[index];
    if (character != 0) return KeyPress{0, character};
    return KeyPress{code, 0};
}

uint8_t KeyModifiersRead() {
    return keys.modifiers;
}

uint32_t KeyBufferCount() {
    // The uint8_t cast keeps the count right across the wrap: write index 3 and read index 250
    // give (3 - 250) mod 256 = 9.
    return static_cast<uint8_t>(keys.writeIndex - keys.readIndex);
}

void KeyStateReset() {
    keys = KeyState{};
}

bool LineEditInsertMode() {
    return keys.insertMode;
}

uint8_t LineEditKey(LineEditField& field) {
    const auto key = KeyRead();
    if (!key) return 0;
    const auto length = static_cast<uint32_t>(field.text.size());
    if (field.cursor > length) field.cursor = length;  // a field whose owner set it past the end

    auto update = [&field]() -> uint8_t {
        // Scrolls so the cursor sits at most visibleWidth characters past the first shown one. For
        // example, cursor 12 with width 10 gives start 2 and cursorX baseX + 80, at 8 pixels per
        // character.
        const uint32_t start =
            field.cursor > field.visibleWidth ? field.cursor - field.visibleWidth : 0;
        if (field.visibleStart != nullptr) *field.visibleStart = start;
        if (field.cursorX != nullptr)
            *field.cursorX =
                static_cast<uint16_t>(field.baseX + 8 * static_cast<int32_t>(field.cursor - start));
        if (field.redraw) field.redraw();
        return 0;
    };
    // Moves the characters behind `from` one place to the left and blanks the last one.
    auto closeGap = [&field, length](uint32_t from) {
        for (uint32_t i = from; i + 1 < length; ++i)
            field.text[i] = field.text[i + 1];
        field.text[length - 1] = ' ';
    };

    if (key->character != 0) {
        // A character typed with the cursor at the end of the field is dropped, without a redraw.
        if (field.cursor >= length) return 0;
        field.text[field.cursor++] = key->character;
        return update();
    }
    switch (key->scanCode) {
        case kScanBackspace:
            if (field.cursor == 0) return 0;
            // Example: text "abc" with the cursor at 2 becomes "ac " with the cursor at 1.
            closeGap(field.cursor - 1);
            --field.cursor;
            return update();
        case kScanDelete:
            // Delete at the end changes no text but still redraws.
            if (field.cursor < length) closeGap(field.cursor);
            return update();
        case kScanLeft:
            if (field.cursor == 0) return 0;
            --field.cursor;
            return update();
        case kScanRight:
            if (field.cursor >= length) return 0;
            ++field.cursor;
            return update();
        case kScanHome:
            field.cursor = 0;
            return update();
        case kScanInsert:
            // The flag lives in KeyState, so toggling it in one field carries over to every other
            // field until KeyStateReset.
            keys.insertMode = !keys.insertMode;
            if (field.cursorShape != nullptr)
                *field.cursorShape = keys.insertMode ? field.shapeModeOn : field.shapeModeOff;
            return update();
        case kScanEnter:
            return kScanEnter;
        case kScanEscape:
            return kScanEscape;
        // Keys without a case here, such as Up, Down and End, are consumed and ignored.
        default:
            return 0;
    }
}

}  // namespace dh
