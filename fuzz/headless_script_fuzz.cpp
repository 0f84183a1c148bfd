// The headless driver's script parser on arbitrary bytes: it either refuses the text with a line
// number inside it, or gives commands whose numbers lie in the ranges the driver relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dh::headless::ScriptError error{};
    const auto script = dh::headless::ScriptParse(text, error);
    if (!script) {
        if (error.line == 0 || error.message.empty()) std::abort();
        return 0;
    }
    using Kind = dh::headless::Command::Kind;
    for (const dh::headless::Command& c : script->commands) {
        switch (c.kind) {
            case Kind::Variation:
            case Kind::Highscores:
            case Kind::Statistics:
                if (c.numbers[0] < 0 || c.numbers[0] > 8) std::abort();
                break;
            case Kind::Move:
                if (c.numbers[0] < -1024 || c.numbers[0] > 2047 || c.numbers[1] < -1024 ||
                    c.numbers[1] > 2047)
                    std::abort();
                break;
            case Kind::Key:
                if (c.numbers[0] <= 0 || c.numbers[0] >= 0x80) std::abort();
                break;
            case Kind::Wait:
                if (c.numbers[0] < 0) std::abort();
                break;
            default:
                break;
        }
    }
    return 0;
}
