// The resource index parser on arbitrary bytes: every name it reports must lie inside the text and
// stop before a blank, CR or LF, and no more names than the table holds may come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/gfx_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dh;
    const std::span<const uint8_t> text(data, size);
    const GfxIndex index = GfxIndexParse(text);
    if (index.count > kGfxIndexEntries) std::abort();
    for (uint32_t i = 0; i < index.count; ++i) {
        const GfxIndexName& name = index.names[i];
        if (static_cast<size_t>(name.offset) + name.length > size) std::abort();
        for (uint32_t k = 0; k < name.length; ++k) {
            const uint8_t c = data[name.offset + k];
            if (c == ' ' || c == '\r' || c == '\n') std::abort();
        }
        if (name.length == 0 && name.offset < size && data[name.offset] != ' ') std::abort();
    }
    return 0;
}
