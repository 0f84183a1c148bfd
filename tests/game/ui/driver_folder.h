// Games played through the headless driver in a scratch folder of their own, as a player meets
// them: an installed copy's short settings file (without one the program would install itself)
// and the staged card sets linked in. A game that saves writes the settings file there, so every
// test has its own. The driver's screenshots are read back as pixels.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/ui/settings/settings.h"
#include "gfx/draw_record.h"
#include "tests/file_bytes.h"

namespace dh::test {

// A 24-bit screenshot as the driver writes it (bottom-up rows padded to 4 bytes), read back.
struct Shot {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first, 3 bytes a pixel: red, green, blue

    bool Loaded() const { return !rgb.empty(); }
    const uint8_t* At(uint32_t x, uint32_t y) const { return rgb.data() + 3 * (y * width + x); }
    // Whether the w x h block at (ax, ay) here equals the one at (bx, by) of `other`.
    bool BlockSame(uint32_t ax, uint32_t ay, const Shot& other, uint32_t bx, uint32_t by,
                   uint32_t w, uint32_t h) const {
        for (uint32_t y = 0; y < h; ++y) {
            if (!std::equal(At(ax, ay + y), At(ax, ay + y) + 3 * w, other.At(bx, by + y)))
                return false;
        }
        return true;
    }
};

inline Shot ShotRead(const std::filesystem::path& file) {
    const std::vector<uint8_t> bmp = test::FileBytes(file);
    Shot shot;
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || RecGet16(bmp.data(), 28) != 24)
        return shot;
    const uint32_t offset = RecGet32(bmp.data(), 10);
    shot.width = RecGet32(bmp.data(), 18);
    shot.height = RecGet32(bmp.data(), 22);
    const uint32_t row = (shot.width * 3 + 3) & ~3u;
    if (bmp.size() < offset + static_cast<uint64_t>(row) * shot.height) return Shot{};
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    for (uint32_t y = 0; y < shot.height; ++y) {
        const uint8_t* from = bmp.data() + offset + static_cast<size_t>(shot.height - 1 - y) * row;
        uint8_t* to = shot.rgb.data() + static_cast<size_t>(y) * shot.width * 3;
        for (uint32_t x = 0; x < shot.width; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return shot;
}

class DriverFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/deckhaven-driver-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        const std::filesystem::path staged(DECKHAVEN_ASSET_OUT_DIR);
        std::filesystem::copy_file(staged / "Duzodazev.CFG", folder_ / "Duzodazev.CFG");
        std::filesystem::create_directory_symlink(staged / "CARDS", folder_ / "CARDS");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string ScriptRead(const char* name) {
        std::ifstream in(std::filesystem::path(DECKHAVEN_SCRIPTS_DIR) / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The part of the script `name` before the line that starts with `mark`.
    static std::string ScriptBefore(const char* name, const std::string& mark) {
        const std::string whole = ScriptRead(name);
        const size_t at = whole.find(mark);
        EXPECT_NE(at, std::string::npos) << mark;
        return whole.substr(0, at);
    }

    // Runs the driver on `script` in the folder (the screen at `depth` bits); its standard output.
    std::string DriverRun(const std::string& script, int depth = 24) {
        const std::filesystem::path file = folder_ / "script.txt";
        std::ofstream(file, std::ios::binary) << script;
        const std::string command = "cd '" + folder_.string() +
                                    "' && DECKHAVEN_DEPTHS=" + std::to_string(depth) +
                                    " '" DECKHAVEN_HEADLESS "' script.txt 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (pipe == nullptr) return {};
        std::string out;
        std::array<char, 4096> buffer{};
        size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), got);
        EXPECT_EQ(pclose(pipe), 0) << out;
        return out;
    }

    // The printed lines that start with `prefix`, in order, without it.
    static std::vector<std::string> Printed(const std::string& out, const std::string& prefix) {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        }
        return found;
    }

    Shot ShotOf(const char* name) const { return ShotRead(folder_ / name); }

    std::string SettingsPath() const { return (folder_ / kSettingsFileName).string(); }

    std::vector<uint8_t> SettingsBytes() const { return test::FileBytes(SettingsPath()); }

    std::filesystem::path folder_;
};

}  // namespace dh::test
