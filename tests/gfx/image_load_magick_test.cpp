// The loaders against an independent encoder: ImageMagick writes the files and decodes them
// again, and our pixels must agree with its decoding. Skipped where ImageMagick is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/image_load.h"

namespace dh {
namespace {

constexpr const char* kConvert = "/usr/bin/convert";

bool Shell(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// ImageMagick's own reading keeps a TGA's rows in file order and only notes the orientation;
// -auto-orient applies it, which gives the picture as the format defines it.
std::vector<uint8_t> MagickRgb(const std::string& file, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    FILE* pipe = ::popen(
        (std::string(kConvert) + " '" + file + "' -auto-orient -depth 8 rgb:-").c_str(), "r");
    if (pipe == nullptr) return {};
    const size_t got = std::fread(out.data(), 1, bytes, pipe);
    ::pclose(pipe);
    out.resize(got);
    return out;
}

struct MagickCase {
    const char* file;
    const char* options;  // between the input and the output
    uint8_t depth;        // what our loader must make of it
    bool palette;         // 6-bit palette levels: compare the top six bits
};

// ImageMagick's built-in rose written to `path` with the given options, loaded by our loader; an
// empty image when either step fails.
Image MagickFileLoad(const std::string& path, const std::string& options) {
    if (!Shell(std::string(kConvert) + " rose: " + options + "'" + path + "'")) return Image();
    return ImageLoad(path.c_str(), 0);
}

TEST(ImageLoadMagick, AgreesWithImageMagick) {
    if (!std::filesystem::exists(kConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deckhaven-magick-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const MagickCase cases[] = {
        {"rle8.bmp", "-colors 64 -compress RLE BMP3:", 8, true},
        {"pal8.bmp", "-colors 200 -compress None BMP3:", 8, true},
        {"pal4.bmp", "-colors 12 -type Palette BMP3:", 4, true},
        {"mono.bmp", "-type Bilevel BMP3:", 1, true},
        {"rgb24.bmp", "-type TrueColor BMP3:", 24, false},
        {"plain.tga", "-compress None ", 24, false},
        {"runs.tga", "-compress RLE ", 24, false},
        {"topdown.tga", "-orient TopLeft -compress RLE ", 24, false},
        {"icon.ico", "-resize 32x20! ", 32, false},
    };
    for (const MagickCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        Image image = MagickFileLoad(path, c.options);
        ASSERT_TRUE(image);
        EXPECT_EQ(image.Depth() & 63, c.depth);
        const uint32_t w = image.Width(), h = image.Height();
        // Our picture in 24 bits (palette levels times 4), compared pixel by pixel.
        Image rgb = ImageCopyRect(image.View(), 0, 0, static_cast<uint16_t>(w),
                                  static_cast<uint16_t>(h), 24);
        ASSERT_TRUE(rgb);
        const std::vector<uint8_t> theirs = MagickRgb(path, size_t{w} * h * 3);
        ASSERT_EQ(theirs.size(), size_t{w} * h * 3);
        int differences = 0;
        for (uint32_t i = 0; i < w * h && differences < 5; ++i) {
            for (int k = 0; k < 3; ++k) {
                const uint8_t mine = rgb.Pixels()[3 * i + 2 - k];  // ours is blue, green, red
                const uint8_t want = c.palette ? theirs[3 * i + k] & 0xFC : theirs[3 * i + k];
                if (mine != want) {
                    ADD_FAILURE() << "pixel " << i % w << "," << i / w << " channel " << k
                                  << ": ours " << int(mine) << ", ImageMagick " << int(want);
                    ++differences;
                }
            }
        }
    }
    std::filesystem::remove_all(folder);
}

// Bit-field files (compression 3) as ImageMagick writes them: masks stored red, green, blue, in a
// 124-byte header. Our pixels are compared as stored, channel by channel, with the top bits of
// ImageMagick's 8-bit decoding: its widening of 5- and 6-bit channels rounds, which an exact
// comparison would not survive, while a swapped or shifted channel still shows at once.
TEST(ImageLoadMagick, BitFieldFilesAgreeWithImageMagick) {
    if (!std::filesystem::exists(kConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("deckhaven-magick-fields-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct FieldCase {
        const char* file;
        const char* options;
        uint8_t depth;
        int redShift, greenShift, blueShift;  // of each channel in our pixel value
        int redBits, greenBits, blueBits;
    } cases[] = {
        {"rgb565.bmp", "-define bmp:subtype=RGB565 ", 16, 11, 5, 0, 5, 6, 5},
        {"rgb555.bmp", "-define bmp:subtype=RGB555 ", 15, 10, 5, 0, 5, 5, 5},
        {"argb32.bmp", "-alpha set -define bmp:subtype=ARGB8888 ", 32, 16, 8, 0, 8, 8, 8},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        Image image = MagickFileLoad(path, c.options);
        ASSERT_TRUE(image);
        EXPECT_EQ(image.Depth() & 63, c.depth);
        const uint32_t w = image.Width(), h = image.Height();
        const std::vector<uint8_t> theirs = MagickRgb(path, size_t{w} * h * 3);
        ASSERT_EQ(theirs.size(), size_t{w} * h * 3);
        const int shifts[3] = {c.redShift, c.greenShift, c.blueShift};
        const int bits[3] = {c.redBits, c.greenBits, c.blueBits};
        int differences = 0;
        for (uint32_t i = 0; i < w * h && differences < 5; ++i) {
            const uint32_t x = i % w, y = i / w;
            const uint8_t* p = image.View().Row(y) + x * (c.depth == 32 ? 4 : 2);
            const uint32_t value =
                c.depth == 32 ? (p[0] | p[1] << 8 | p[2] << 16) : (p[0] | p[1] << 8);
            for (int k = 0; k < 3; ++k) {
                const uint32_t mine = value >> shifts[k] & ((1u << bits[k]) - 1);
                const uint32_t want = theirs[3 * i + k] >> (8 - bits[k]);
                if (mine != want) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << k << ": ours "
                                  << mine << ", ImageMagick " << want;
                    ++differences;
                }
            }
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dh
