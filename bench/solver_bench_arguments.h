// The command line of the solver benchmarks: numbered options of their own, each a whole number,
// and --variation V (any number of times; every variation when none is named).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "game/variation.h"
#include "tools/number_argument.h"

namespace dh::bench {

struct NumberOption {
    const char* name;  // with its dashes
    uint32_t* value;
};

// The variations asked for, or nothing when an option is unknown or its value no number (a value
// that does not read as a number is refused as an unknown option is).
inline std::optional<std::vector<uint32_t>> SolverBenchArguments(
    int argc, char** argv, std::span<const NumberOption> options) {
    std::vector<uint32_t> variations;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::optional<unsigned long> number =
            dh::tools::NumberArgument(argv[i + 1], 0xFFFFFFFFul);
        if (!number) return std::nullopt;
        const auto value = static_cast<uint32_t>(*number);
        bool known = false;
        for (const NumberOption& o : options) {
            if (std::strcmp(argv[i], o.name) == 0) {
                *o.value = value;
                known = true;
            }
        }
        if (!known && std::strcmp(argv[i], "--variation") == 0 && value < kVariationCount) {
            variations.push_back(value);
            known = true;
        }
        if (!known) return std::nullopt;
    }
    if (variations.empty()) {
        for (uint32_t v = 0; v < kVariationCount; ++v)
            variations.push_back(v);
    }
    return variations;
}

}  // namespace dh::bench
