/*
 * Serializes Images into the four formats readers.cpp decodes, appending little-endian fields to a
 * growing byte vector. BMP and CUR share InfoHeader and Rows24BottomUp, so both store padded
 * bottom-up blue-green-red rows. TGA writes unpadded rows top-down. AniWrite wraps one CurWrite
 * result per frame in RIFF chunks and patches the two container sizes last. Alpha is never
 * written.
 */
#include "tools/assets/writers.h"

#include "platform/bytes.h"

#include <string_view>

namespace dh::assets {
namespace {

std::size_t RowBytes24(int width) {
    // Rounds 3 bytes per pixel up to a multiple of 4: width 16 gives 48, and width 5 gives 16.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

// 40-byte information header; `storedHeight` is doubled for cursor bitmaps (colour + mask).
void InfoHeader(Bytes& out, int width, int storedHeight, std::uint32_t imageSize) {
    AppendU32Le(out, 40);
    AppendU32Le(out, static_cast<std::uint32_t>(width));
    AppendU32Le(out, static_cast<std::uint32_t>(storedHeight));
    // Writes one plane, 24 bits and compression 0, then the byte count of the pixel data.
    AppendU16Le(out, 1);
    AppendU16Le(out, 24);
    AppendU32Le(out, 0);
    AppendU32Le(out, imageSize);
    AppendU32Le(out, 2835);  // 72 dpi
    AppendU32Le(out, 2835);
    AppendU32Le(out, 0);
    AppendU32Le(out, 0);
}

void Rows24BottomUp(Bytes& out, const Image& image) {
    // With width 5, each row gets 15 pixel bytes followed by 1 zero.
    const std::size_t pad = RowBytes24(image.width) - static_cast<std::size_t>(image.width) * 3;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = image.At(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        out.insert(out.end(), pad, 0);
    }
}

}  // namespace

Bytes BmpWrite24(const Image& image) {
    const std::uint32_t pixelBytes =
        static_cast<std::uint32_t>(RowBytes24(image.width) * image.height);
    Bytes out;
    out.reserve(54 + pixelBytes);
    AppendText(out, "BM");
    // The file size is 54 header bytes (14 file, 40 information) plus the pixels, which start
    // right after the headers at offset 54.
    AppendU32Le(out, 54 + pixelBytes);
    AppendU32Le(out, 0);
    AppendU32Le(out, 54);
    InfoHeader(out, image.width, image.height, pixelBytes);
    Rows24BottomUp(out, image);
    return out;
}

Bytes TgaWrite24(const Image& image, int hotX, int hotY) {
    Bytes out;
    out.push_back(0);  // no ID field
    out.push_back(0);  // no colour map
    out.push_back(2);  // uncompressed true colour
    out.insert(out.end(), 5, 0);
    // The hot spot goes in the origin fields, where TgaRead takes it back.
    AppendU16Le(out, static_cast<unsigned>(hotX));
    AppendU16Le(out, static_cast<unsigned>(hotY));
    AppendU16Le(out, static_cast<unsigned>(image.width));
    AppendU16Le(out, static_cast<unsigned>(image.height));
    out.push_back(24);
    out.push_back(0x20);  // top-down rows
    for (const Rgba& p : image.pixels) {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
    }
    return out;
}

Bytes CurWrite(const Image& image, int hotX, int hotY) {
    // Mask rows hold 1 bit per pixel, padded to 32 bits, so width 16 gives 4 bytes. At 16 x 24
    // that makes 1152 colour bytes and 96 mask bytes, so dataSize is 1288.
    const std::size_t maskRow = ((static_cast<std::size_t>(image.width) + 31) / 32) * 4;
    const std::uint32_t colourBytes =
        static_cast<std::uint32_t>(RowBytes24(image.width) * image.height);
    const std::uint32_t maskBytes = static_cast<std::uint32_t>(maskRow * image.height);
    const std::uint32_t dataSize = 40 + colourBytes + maskBytes;
    Bytes out;
    AppendU16Le(out, 0);
    AppendU16Le(out, 2);  // cursor
    AppendU16Le(out, 1);
    // Each side gets one byte, so 256 is written as 0, and CurRead reads 0 back as 256.
    out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    AppendU16Le(out, static_cast<unsigned>(hotX));
    AppendU16Le(out, static_cast<unsigned>(hotY));
    AppendU32Le(out, dataSize);
    // The bitmap offset is the 6-byte directory header plus one 16-byte entry.
    AppendU32Le(out, 22);
    // The stored height counts the colour rows and the mask rows together.
    InfoHeader(out, image.width, image.height * 2, colourBytes + maskBytes);
    Rows24BottomUp(out, image);
    // The AND mask runs bottom-up like the colour rows, and each pure black pixel sets its bit,
    // most significant bit first. For example, x = 10 sets 0x20 in byte 1.
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = image.At(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes AniWrite(const std::vector<Image>& frames, int hotX, int hotY, int jiffies) {
    Bytes out;
    AppendText(out, "RIFF");
    AppendU32Le(out, 0);  // patched below
    AppendText(out, "ACON");
    AppendText(out, "anih");
    // Writes the chunk size 36, then the same value again as the header's own size field.
    AppendU32Le(out, 36);
    AppendU32Le(out, 36);
    AppendU32Le(out, static_cast<std::uint32_t>(frames.size()));  // frames
    AppendU32Le(out, static_cast<std::uint32_t>(frames.size()));  // steps
    AppendU32Le(out, static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].width));
    AppendU32Le(out, static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].height));
    AppendU32Le(out, 24);
    AppendU32Le(out, 1);
    AppendU32Le(out, static_cast<std::uint32_t>(jiffies));
    AppendU32Le(out, 1);  // frames are cursor files
    AppendText(out, "LIST");
    const std::size_t listSizeAt = out.size();
    AppendU32Le(out, 0);
    AppendText(out, "fram");
    for (const Image& frame : frames) {
        const Bytes cur = CurWrite(frame, hotX, hotY);
        AppendText(out, "icon");
        AppendU32Le(out, static_cast<std::uint32_t>(cur.size()));
        out.insert(out.end(), cur.begin(), cur.end());
        // An odd-length chunk gets a pad byte that its chunk size leaves out, and AniRead skips it
        // by the same rule.
        if (cur.size() % 2 != 0) out.push_back(0);
    }
    // The list size counts everything after its own size field: the fram tag and each padded icon
    // chunk.
    WriteU32Le(out, listSizeAt, static_cast<std::uint32_t>(out.size() - listSizeAt - 4));
    // The RIFF size covers all bytes after the first 8.
    WriteU32Le(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

}  // namespace dh::assets
