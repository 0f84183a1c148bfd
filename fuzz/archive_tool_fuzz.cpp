// The archive parse of `deckhaven-archive` on arbitrary bytes: it must fail cleanly or return
// entries whose bytes lie inside the input, and names it calls safe must have no ".." part.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "tools/archive/archive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto archive = dh::archive::ArchiveParse(file);
    if (!archive) return 0;
    for (const auto& e : archive->entries) {
        const auto bytes = dh::archive::ArchiveEntryBytes(file, *archive, e);
        if (bytes.data() < data || bytes.data() + bytes.size() > data + size) std::abort();
        if (dh::archive::ArchiveNameSafe(e.name)) {
            std::string n = e.name;
            for (char& c : n) {
                if (c == '\\') c = '/';
            }
            if (n == ".." || n.starts_with("../") || n.find("/../") != std::string::npos ||
                n.ends_with("/..") || n.starts_with("/")) {
                std::abort();
            }
        }
    }
    return 0;
}
