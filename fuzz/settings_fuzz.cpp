// The settings file loader on arbitrary files. A file of the whole length loads, and scrambling
// the loaded block again with the file's own seed gives back exactly the file's bytes; any other
// length fails and changes nothing but the first 18 bytes or fewer. The accessors stay inside the
// block whatever the bytes hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch_file.h"
#include "game/ui/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dh::fuzz::ScratchFile scratch("cfg");
    if (!scratch.Write(data, size)) return 0;
    const dh::SettingsBlock defaults;
    dh::SettingsBlock block;
    const bool loaded = dh::SettingsLoad(block, scratch.Name());
    if (loaded != (size == dh::kSettingsSize)) __builtin_trap();
    const auto bytes = block.Bytes();
    if (loaded) {
        const auto again = dh::SettingsEncode(block, block.ScrambleSeed());
        if (!std::equal(again.begin(), again.end(), data)) __builtin_trap();
    } else {
        const size_t taken = std::min<size_t>(size, dh::kSettingsHeaderSize);
        if (!std::equal(bytes.begin(), bytes.begin() + taken, data)) __builtin_trap();
        if (!std::equal(bytes.begin() + taken, bytes.end(), defaults.Bytes().begin() + taken))
            __builtin_trap();
    }
    const auto language = static_cast<uint8_t>(block.TextLanguage());
    if (language > 1) __builtin_trap();
    for (uint32_t v = 0; v < dh::kVariationCount; ++v) {
        for (uint32_t place = 0; place < dh::kHighscorePlaces; ++place) {
            const auto name = block.HighscoreName(static_cast<dh::Variation>(v), place);
            if (name.size() > dh::kHighscoreNameSize) __builtin_trap();
            if (!name.empty() && (name.data() < bytes.data() ||
                                  name.data() + name.size() > bytes.data() + bytes.size()))
                __builtin_trap();
        }
    }
    return 0;
}
