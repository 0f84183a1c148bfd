// Replays inputs through one fuzz target without libFuzzer, as its `-runs=0` would: first the empty
// input, then every file of the given folders, in name order, each copied into a heap block of its
// exact size so that AddressSanitizer sees a read past its end. A finding ends the process through
// the sanitizers (or a trap in the target's own checks); a clean run prints the count.
//   fuzz_replay TARGET FOLDER...
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "tests/file_bytes.h"

namespace {

void Run(const dh::fuzz::FuzzEntry& entry, const std::vector<std::uint8_t>& bytes) {
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    entry.run(copy.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    using dh::fuzz::kFuzzEntries;
    using dh::fuzz::kFuzzEntryCount;
    const auto* end = kFuzzEntries + kFuzzEntryCount;
    const auto* entry = argc < 2 ? end : std::find_if(kFuzzEntries, end, [&](const auto& e) {
        return std::string_view(e.name) == argv[1];
    });
    if (entry == end) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FOLDER...\ntargets:");
        for (const auto* e = kFuzzEntries; e != end; ++e)
            std::fprintf(stderr, " %s", e->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    Run(*entry, {});
    size_t count = 1;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& item : std::filesystem::directory_iterator(argv[i], error)) {
            if (item.is_regular_file()) files.push_back(item.path());
        }
        if (error) {
            std::fprintf(stderr, "fuzz_replay: cannot read the folder %s\n", argv[i]);
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::error_code sizeError;
            const auto size = std::filesystem::file_size(file, sizeError);
            std::vector<std::uint8_t> bytes = dh::test::FileBytes(file);
            if (sizeError || bytes.size() != size) {
                std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file.c_str());
                return 1;
            }
            Run(*entry, bytes);
            ++count;
        }
    }
    std::printf("%s: %zu inputs replayed\n", entry->name, count);
    return 0;
}
