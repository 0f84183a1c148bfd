// The graphics resource index: which palette and fonts the library loads at start-up.
//
// "System\vQ_GFX.IDX" is a short text file, one file name per line. Lines that start with "[" are
// section headings ("[PAL]", "[FONTS]") and only help the reader; empty lines are skipped too.
// A name runs up to the first blank, CR or LF, so a line may carry a comment after the name. The
// names fill the resource table in the order they appear: the first is the standard palette, the
// following ones are fonts 0, 1, 2, ... The parser only records where each name lies in the text;
// the loader then reads each file whole ("System\" + name) and hands the bytes to the resource
// table (resources.h), which borrows them for the rest of the run.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dh {

// The palette and 256 fonts; lines beyond them are ignored.
inline constexpr uint32_t kGfxIndexEntries = 257;

struct GfxIndexName {
    uint32_t offset = 0;  // into the parsed text
    uint32_t length = 0;  // may be 0 for a line that starts with a blank
};

struct GfxIndex {
    std::array<GfxIndexName, kGfxIndexEntries> names{};
    uint32_t count = 0;
};

// Never fails: any byte sequence gives some (possibly empty) list of names inside the text.
GfxIndex GfxIndexParse(std::span<const uint8_t> text);

// Reads the index and every file it names through the file layer and fills the resource table:
// entry 0 the standard palette (at least 768 bytes), entry n + 1 font n (at least 4096 bytes).
// A missing or short file leaves its entry empty. Returns the number of entries filled.
uint32_t GfxResourcesLoad();
// Drops what GfxResourcesLoad read and empties the table (tests, shutdown).
void GfxResourcesUnload();

}  // namespace dh
