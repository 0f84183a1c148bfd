// The settings text parser on arbitrary bytes, asked for the names the toolkit reads (and names
// taken from the input itself): every value must lie inside the text and carry no blank at
// either end and no line end, and colours never pass 0xFFFFFF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gfx/ini.h"
#include "gfx/window_theme.h"

namespace {

void CheckValue(std::string_view text, std::string_view section, std::string_view key) {
    const auto value = dh::IniValue(text, section, key);
    if (value) {
        if (value->data() < text.data() ||
            value->data() + value->size() > text.data() + text.size())
            std::abort();
        if (value->find('\n') != std::string_view::npos) std::abort();
        if (!value->empty()) {
            const char first = value->front(), last = value->back();
            if (first == ' ' || first == '\t' || last == ' ' || last == '\t' || last == '\r')
                std::abort();
        }
        // A name from the settings either passes the check or not; neither may read past it.
        dh::WindowThemeFileNameAllowed(*value);
    }
    const auto colour = dh::IniColour(text, section, key);
    if (colour && *colour > 0xFFFFFF) std::abort();
    if (colour && !value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckValue(text, "Theme", "Skin");
    CheckValue(text, "TitleBar", "Background");
    CheckValue(text, "titlebar", "BACKGROUNDLIGHT");
    CheckValue(text, "", "Name");
    // The first bytes as section and key names, so that the fuzzer can reach matching paths
    // other than the fixed ones.
    if (size >= 2) {
        const size_t split = data[0] % 8 + 1, keyLength = data[1] % 8 + 1;
        if (size >= 2 + split + keyLength) {
            CheckValue(text, text.substr(2, split), text.substr(2 + split, keyLength));
        }
    }
    return 0;
}
