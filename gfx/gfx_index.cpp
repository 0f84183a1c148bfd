// Parsing of the resource index and loading of the files it names.
#include "gfx/gfx_index.h"

#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/resources.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

namespace {

constexpr char kIndexName[] = "System\\vQ_GFX.IDX";
constexpr char kFolder[] = "System\\";

// The files behind the table's borrowed pointers.
std::vector<MemBlock>& LoadedFiles() {
    // A function-local static, so the vector exists before its first use. Each block stays here
    // until GfxResourcesUnload, because the resource table keeps pointers into the block's data.
    static std::vector<MemBlock> files;
    return files;
}

}  // namespace

GfxIndex GfxIndexParse(std::span<const uint8_t> text) {
    GfxIndex index;
    const size_t n = text.size();
    size_t at = 0;
    // Scanning stops at the end of the text or once 257 names are recorded, so lines after the
    // last slot are never looked at.
    while (at < n && index.count < kGfxIndexEntries) {
        const uint8_t first = text[at];
        if (first == '\r' || first == '\n') {
            ++at;
            continue;
        }
        if (first != '[') {
            size_t end = at;
            while (end < n && text[end] != ' ' && text[end] != '\r' && text[end] != '\n')
                ++end;
            // Take the line "PAL.PAL main palette" at offset 10: it records offset 10 and length
            // 7. A line that starts with a blank records length 0, and that entry still uses up a
            // slot, so every later font moves up one number.
            index.names[index.count++] = {static_cast<uint32_t>(at),
                                          static_cast<uint32_t>(end - at)};
        }
        // This skips the rest of a heading or a name line. The LF itself is consumed by the CR/LF
        // branch on the next pass.
        while (at < n && text[at] != '\n')
            ++at;
    }
    return index;
}

uint32_t GfxResourcesLoad() {
    // Unloading first stops a repeated load from adding a second set of blocks.
    GfxResourcesUnload();
    MemBlock indexFile = FileLoad(kIndexName);
    if (!indexFile) return 0;
    // The names are offsets into this text, so indexFile must stay alive through the loop. It is
    // released on return.
    const std::span<const uint8_t> text(indexFile.Data(), indexFile.Size());
    const GfxIndex index = GfxIndexParse(text);
    uint32_t filled = 0;
    for (uint32_t i = 0; i < index.count; ++i) {
        const GfxIndexName& name = index.names[i];
        if (name.length == 0) continue;
        std::string path(kFolder);
        path.append(reinterpret_cast<const char*>(text.data()) + name.offset, name.length);
        MemBlock file = FileLoad(path.c_str());
        // Entry 0 is the palette and needs kImagePaletteSize bytes. Entry i becomes font i - 1 and
        // needs kFontBytes.
        const uint32_t need = i == 0 ? kImagePaletteSize : kFontBytes;
        if (!file || file.Size() < need) continue;
        if (i == 0) {
            GfxStandardPaletteSet(file.Data());
        } else {
            GfxFontSet(i - 1, file.Data());
        }
        // The block is stored only after the table has taken its pointer, and it keeps that data
        // alive.
        LoadedFiles().push_back(std::move(file));
        ++filled;
    }
    return filled;
}

void GfxResourcesUnload() {
    GfxResourcesClear();
    LoadedFiles().clear();
}

}  // namespace dh
