// A whole file's bytes, read in one piece: tests read executables, screenshots and scaled tables
// of many megabytes, and a stream iterator's call per byte cost seconds of every test run in the
// unoptimised sanitizer builds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dh::test {

// Empty when the file cannot be read. `Bytes` is std::vector<uint8_t> or std::string.
template <typename Bytes = std::vector<std::uint8_t>>
Bytes FileBytes(const std::filesystem::path& path) {
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    Bytes bytes;
    if (!file) return bytes;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    bytes.resize(error ? 0 : static_cast<size_t>(size));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A file that grew meanwhile, or one whose size is not known beforehand (a pipe), in pieces.
    char piece[65536];
    size_t more;
    while (got == bytes.size() && (more = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
        bytes.insert(bytes.end(), piece, piece + more);
        got += more;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace dh::test
