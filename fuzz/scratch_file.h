// The file a fuzz target hands its input to a loader through: the loaders read through the file
// layer, as the game's do.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace dh::fuzz {

// One scratch file per fuzzing process, removed when the process ends.
class ScratchFile {
  public:
    explicit ScratchFile(const char* extension)
        : name_("/tmp/deckhaven-fuzz-" + std::to_string(getpid()) + "." + extension) {}
    ~ScratchFile() { std::remove(name_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const char* Name() const { return name_.c_str(); }
    bool Write(const uint8_t* data, size_t size) const {
        std::FILE* f = std::fopen(name_.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
        return std::fclose(f) == 0 && ok;
    }

  private:
    std::string name_;
};

}  // namespace dh::fuzz
