// Window objects: what the screen is made of.
//
// Callers never paint the screen. They keep a draw list in a window object, change records in it
// from frame to frame, and register the window with the screen (screen.h); every ScreenUpdate
// gathers the records of all registered windows into one frame and shows what changed. The window
// also carries what the screen update learns about the pointer for its owner: the position inside
// the client area, the buttons at their last change, an event byte, and which hot zone (a button
// area of the owner's) the pointer is over.
//
// The owner hears of hot-zone clicks and hover changes through its callback, which gets back the
// context the owner stored beside it (the address of the owner's own state, typically), so a
// button, menu or dialog reaches what it acts on without any file-scope variable.
// WindowCallbackBind stores a member function of an owner object as the callback.
//
// The object is a plain record of the fields the game and the screen update use; the windowing
// layer's many further fields (dragging, themes, fades) are not part of this program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace dh {

inline constexpr std::array<char, 4> kWindowMagic = {'v', 'Q', 'O', 'Z'};
inline constexpr uint16_t kWindowFormat1 = 3032, kWindowFormat2 = 3034;

// Event byte.
inline constexpr uint8_t kWindowEventMoved = 0x01;    // the pointer moved inside the client area
inline constexpr uint8_t kWindowEventButtons = 0x02;  // the buttons changed (the owner clears it)
inline constexpr uint8_t kWindowEventInside = 0x08;   // the last movement ended inside
inline constexpr uint8_t kWindowEventNoInput = 0x40;  // the window takes no input
// Window flags, content flags, state flags.
inline constexpr uint8_t kWindowTitleBar = 0x10;
inline constexpr uint8_t kWindowNoBackground = 0x10;
inline constexpr uint8_t kWindowTitleChanged = 0x02;
// Set by the owner after changing the pixels its content address shows; the next update redraws
// them and clears the bit (the address alone cannot tell that the pixels behind it changed).
inline constexpr uint8_t kWindowContentChanged = 0x04;
inline constexpr uint8_t kWindowHoverChanged = 0x80;
inline constexpr uint32_t kWindowTitleHeight = 20;
// Callback events.
inline constexpr uint32_t kWindowEventZoneClick = 17;
inline constexpr uint32_t kWindowEventZoneHover = 19;
inline constexpr uint8_t kWindowNoGroup = 255;

struct WindowObject;
// Called with the window, the event (kWindowEventZoneClick, kWindowEventZoneHover) and the
// window's callbackContext.
using WindowCallback = void (*)(WindowObject& window, uint32_t event, uintptr_t context);

struct WindowObject {
    std::array<char, 4> magic = kWindowMagic;
    uint16_t format1 = kWindowFormat1, format2 = kWindowFormat2;
    int32_t pointerX = 0, pointerY = 0;
    uint32_t widthLess1 = 0, heightLess1 = 0;
    uint8_t buttons = 0;
    uint8_t events = 0;
    // Below 256 a palette index filled over the client area as its background; otherwise the
    // address of contentWidth x contentHeight pixels of the window's depth (depthLess1 + 1; rows
    // unpadded, 8-bit pixels index the standard palette), shown from (scrollX, scrollY) at the
    // client area's top-left. Client area the pixels do not reach shows palette index 0.
    uintptr_t content = 0;
    uint32_t contentWidth = 0, contentHeight = 0;
    int32_t scrollX = 0, scrollY = 0;
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    uint32_t maxWidth = 0, maxHeight = 0;
    uint8_t windowFlags = 0;
    uint8_t contentFlags = 0;
    uint8_t depthLess1 = 0;
    // Called at the end of the frame in which the event happened, after the screen is shown.
    WindowCallback callback = nullptr;
    uintptr_t callbackContext = 0;  // handed back to the callback on every call
    uint8_t group = kWindowNoGroup;
    uint16_t owner = 0;
    uint8_t state = 0;
    // Count (u32), then entries: length (u32), x, y, width, height (u16), picture (8-byte
    // address of an image object, 0 = none), relative to the client area.
    const uint8_t* hotZones = nullptr;
    uint32_t hoveredZone = 0;  // from 1; 0 for none
    // Character count (u32) followed by the characters.
    const uint8_t* title = nullptr;
    std::span<uint8_t> drawList;  // records relative to the client area's top-left
    // The pointer while it is over the client area and this is the topmost window there: a shape
    // number below 256 (0, the arrow, is what every frame starts with), else an image object's
    // address (cursor.h, CursorPictureSelect).
    uintptr_t cursor = 0;
    // The title as the title bar's text record reads it (0-terminated).
    std::array<uint8_t, 132> titleText{};
};

// Makes `Method` of `owner` the window's callback: it is called as owner.Method(window, event).
// The owner must outlive the window's registration.
template <auto Method, class Owner>
void WindowCallbackBind(WindowObject& window, Owner& owner) {
    window.callback = [](WindowObject& w, uint32_t event, uintptr_t context) {
        (reinterpret_cast<Owner*>(context)->*Method)(w, event);
    };
    window.callbackContext = reinterpret_cast<uintptr_t>(&owner);
}

// A cleared window of this size, centred on the current screen; null when memory runs out or a
// size is 0.
std::unique_ptr<WindowObject> WindowCreate(uint32_t width, uint32_t height, uint8_t depth);

// Hot zone lists as the owner builds them.
inline constexpr uint32_t kHotZoneEntryLength = 20;
// The number (from 1) of the first zone containing (px, py), both ends of each range included;
// 0 for none or a malformed list.
uint32_t HotZoneFind(const uint8_t* list, int32_t px, int32_t py);

}  // namespace dh
