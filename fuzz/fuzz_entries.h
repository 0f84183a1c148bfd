// The fuzz targets' entries as the replay program of the test build sees them (fuzz/CMakeLists.txt
// makes the table): each target's `LLVMFuzzerTestOneInput`, compiled under a name of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dh::fuzz {

struct FuzzEntry {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const FuzzEntry kFuzzEntries[];
extern const std::size_t kFuzzEntryCount;

}  // namespace dh::fuzz
