// The options file's reader on arbitrary bytes. Whatever it keeps is what a file can carry, it
// never holds more than its capacity, and what it writes reads back as the same table, whose
// writing is then the same text again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/ui/settings/options.h"
#include "game/ui/settings/window_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::Options options;
    const bool read = options.Decode(std::span(data, size));
    if (read != (size <= dh::kOptionsFileCapacity)) __builtin_trap();
    if (options.Count() > dh::kOptionCapacity) __builtin_trap();
    const std::string text = options.Encode();
    dh::Options again;
    if (!again.Decode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        __builtin_trap();
    if (!(again == options)) __builtin_trap();
    if (again.Encode() != text) __builtin_trap();
    // Whatever the file says, the window it asks for has a size a player can see and grab.
    const dh::WindowChoice window = dh::WindowChoiceRead(options);
    if (window.width < dh::kWindowSideSmallest || window.width > dh::kWindowSideLargest ||
        window.height < dh::kWindowSideSmallest || window.height > dh::kWindowSideLargest)
        __builtin_trap();
    return 0;
}
