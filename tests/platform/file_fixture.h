// A scratch folder for file-layer tests: the test runs inside it (relative names resolve there)
// and it disappears afterwards, together with every virtual file the test registered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "tests/file_bytes.h"

namespace dh::testing {

// Runs each test inside a fresh folder under /tmp and afterwards puts the working directory back
// and deletes the folder, so names such as "cards/Deckhaven.SHC" written by a test resolve inside
// that folder.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing six X characters in place, so the pattern has to be a
        // writable array; afterwards it holds the name of the folder that was created.
        char pattern[] = "/tmp/deckhaven-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The old working directory is saved before switching, so TearDown can return to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    void TearDown() override {
        // The virtual file table is global, so entries a test registered are cleared here;
        // otherwise they would reach the next test.
        VirtualFileTableReset();
        // The process leaves root_ before it is removed, so it never keeps a deleted folder as its
        // working directory.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        // A bare name such as "abs.txt" has an empty parent path, so "." is used instead;
        // "cards/Deckhaven.SHC" creates "cards" first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                                ? "."
                                                : std::filesystem::path(path).parent_path());
        // trunc drops any earlier content, so a shorter write never leaves old bytes behind it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const std::string& path, const std::string& text) {
        WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::string ReadText(const std::string& path) {
        return test::FileBytes<std::string>(path);
    }

    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// Writes an archive the way the packer does: header, data, directory, trailer.
struct ArchiveFile {
    std::string name;
    std::string data;
};
// Lays out a 15-byte header, each file's data from offset 15, the directory, and an 8-byte
// trailer. For one file "a" holding "xy", the data is at 15, the 23-byte entry at 17, and the
// trailer stores 48.
inline std::vector<uint8_t> ArchiveBytes(const std::vector<ArchiveFile>& files) {
    // The header starts as zeros and is filled in at the end, once the directory offset and size
    // are known.
    std::vector<uint8_t> out(15, 0);
    std::vector<uint8_t> directory;
    for (const ArchiveFile& file : files) {
        const auto offset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), file.data.begin(), file.data.end());
        std::vector<uint8_t> entry(21, 0);
        // The entry length counts the 21 fixed bytes, the name and its NUL, so the name "ab" gives
        // 24.
        WriteU32Le(entry, 0, static_cast<uint32_t>(21 + file.name.size() + 1));
        WriteU32Le(entry, 4, offset);
        WriteU32Le(entry, 8, static_cast<uint32_t>(file.data.size()));
        entry.insert(entry.end(), file.name.begin(), file.name.end());
        entry.push_back(0);
        directory.insert(directory.end(), entry.begin(), entry.end());
    }
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    std::memcpy(out.data(), "vQMF\x01\x00\x00", 7);
    WriteU32Le(out, 7, directoryOffset);
    WriteU32Le(out, 11, static_cast<uint32_t>(directory.size()));
    // This is computed before the trailer is appended, so the 8 counts the trailer itself; the end
    // minus this value is the archive's first byte.
    const auto distance = static_cast<uint32_t>(out.size() + 8);
    out.insert(out.end(), {'v', 'Q', 'M', 'R', 0, 0, 0, 0});
    // The distance overwrites the four zeros that close the trailer.
    WriteU32Le(out, out.size() - 4, distance);
    return out;
}

// A stand-in program image followed by the archive.
inline std::vector<uint8_t> ProgramWithArchive(const std::vector<ArchiveFile>& files) {
    // The filler byte is i * 7 cut to 8 bits, so i = 40 gives 280 - 256 = 24.
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    const auto archive = ArchiveBytes(files);
    bytes.insert(bytes.end(), archive.begin(), archive.end());
    return bytes;
}

// Reads in chunks until FileRead returns 0, so end of file and a failed read both end the text.
inline std::string ReadAll(FileHandle handle, uint32_t chunk = 4096) {
    std::string text;
    std::vector<uint8_t> buffer(chunk);
    for (;;) {
        const uint32_t got = FileRead(handle, buffer);
        if (got == 0) break;
        text.append(reinterpret_cast<const char*>(buffer.data()), got);
    }
    return text;
}

// An install log that remembers what it was told, in order.
class RecordingLog : public InstallLogHook {
  public:
    // A copy of each name is kept in call order; name must be non-null, because a std::string is
    // built from it.
    void InstallLogAdd(const char* name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

}  // namespace dh::testing
