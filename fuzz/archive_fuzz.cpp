// The archive directory walk on arbitrary bytes: it must refuse or accept without reading outside
// the block, and every entry it hands out must lie inside the block and the data range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first 8 bytes choose the archive start and the end of the data range; the rest is the
    // directory, copied into a block of its own size so that AddressSanitizer sees every overread.
    if (size < 8) return 0;
    const uint64_t start = data[0] | (data[1] << 8) | (data[2] << 16);
    const uint64_t dataEnd = start + (data[4] | (data[5] << 8) | (data[6] << 16) |
                                      (static_cast<uint64_t>(data[7]) << 24));
    const size_t length = size - 8;
    const auto directory = std::make_unique<uint8_t[]>(length == 0 ? 1 : length);
    std::memcpy(directory.get(), data + 8, length);
    const std::span<const uint8_t> block(directory.get(), length);
    dh::ArchiveDirectoryWalk(block, start, dataEnd, [&](const dh::ArchiveEntry& entry) {
        const auto* name = reinterpret_cast<const uint8_t*>(entry.name);
        if (name < block.data() || name >= block.data() + block.size()) __builtin_trap();
        if (std::memchr(name, 0, static_cast<size_t>(block.data() + block.size() - name)) ==
            nullptr)
            __builtin_trap();
        if (entry.offset < start || entry.offset + entry.size > dataEnd) __builtin_trap();
    });
    return 0;
}
