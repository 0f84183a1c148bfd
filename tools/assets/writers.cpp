#include "tools/assets/writers.h"

#include <string_view>

namespace dh::assets {
namespace {

void U16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void U32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Tag(Bytes& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<std::uint8_t>(c));
}
void PatchU32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t RowBytes24(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

// 40-byte information header; `storedHeight` is doubled for cursor bitmaps (colour + mask).
void InfoHeader(Bytes& out, int width, int storedHeight, std::uint32_t imageSize) {
    U32(out, 40);
    U32(out, static_cast<std::uint32_t>(width));
    U32(out, static_cast<std::uint32_t>(storedHeight));
    U16(out, 1);
    U16(out, 24);
    U32(out, 0);
    U32(out, imageSize);
    U32(out, 2835);  // 72 dpi
    U32(out, 2835);
    U32(out, 0);
    U32(out, 0);
}

void Rows24BottomUp(Bytes& out, const Image& image) {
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
    Tag(out, "BM");
    U32(out, 54 + pixelBytes);
    U32(out, 0);
    U32(out, 54);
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
    U16(out, static_cast<unsigned>(hotX));
    U16(out, static_cast<unsigned>(hotY));
    U16(out, static_cast<unsigned>(image.width));
    U16(out, static_cast<unsigned>(image.height));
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
    const std::size_t maskRow = ((static_cast<std::size_t>(image.width) + 31) / 32) * 4;
    const std::uint32_t colourBytes =
        static_cast<std::uint32_t>(RowBytes24(image.width) * image.height);
    const std::uint32_t maskBytes = static_cast<std::uint32_t>(maskRow * image.height);
    const std::uint32_t dataSize = 40 + colourBytes + maskBytes;
    Bytes out;
    U16(out, 0);
    U16(out, 2);  // cursor
    U16(out, 1);
    out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    U16(out, static_cast<unsigned>(hotX));
    U16(out, static_cast<unsigned>(hotY));
    U32(out, dataSize);
    U32(out, 22);
    InfoHeader(out, image.width, image.height * 2, colourBytes + maskBytes);
    Rows24BottomUp(out, image);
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
    Tag(out, "RIFF");
    U32(out, 0);  // patched below
    Tag(out, "ACON");
    Tag(out, "anih");
    U32(out, 36);
    U32(out, 36);
    U32(out, static_cast<std::uint32_t>(frames.size()));  // frames
    U32(out, static_cast<std::uint32_t>(frames.size()));  // steps
    U32(out, static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].width));
    U32(out, static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].height));
    U32(out, 24);
    U32(out, 1);
    U32(out, static_cast<std::uint32_t>(jiffies));
    U32(out, 1);  // frames are cursor files
    Tag(out, "LIST");
    const std::size_t listSizeAt = out.size();
    U32(out, 0);
    Tag(out, "fram");
    for (const Image& frame : frames) {
        const Bytes cur = CurWrite(frame, hotX, hotY);
        Tag(out, "icon");
        U32(out, static_cast<std::uint32_t>(cur.size()));
        out.insert(out.end(), cur.begin(), cur.end());
        if (cur.size() % 2 != 0) out.push_back(0);
    }
    PatchU32(out, listSizeAt, static_cast<std::uint32_t>(out.size() - listSizeAt - 4));
    PatchU32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

}  // namespace dh::assets
