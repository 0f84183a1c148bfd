// Tiny picture files built byte by byte, for the loader tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace dh::test {

struct Bytes {
    std::vector<uint8_t> data;
    Bytes& U8(uint32_t v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    Bytes& Text(const char* s) {
        while (*s)
            U8(static_cast<uint8_t>(*s++));
        return *this;
    }
    Bytes& Append(const std::vector<uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    void Set32(size_t at, uint32_t v) {
        // A fixture that patches past its own end is a fault of the test itself. The check also
        // tells the optimiser the write is in bounds (g++ 12 otherwise warns at -O2).
        if (at > data.size() || data.size() - at < 4) std::abort();
        WriteU32Le(data, at, v);
    }
    size_t size() const { return data.size(); }
};

// The 40-byte information header.
inline Bytes BmpInfoHeader(int32_t width, int32_t height, uint32_t bits, uint32_t compression,
                           uint32_t used = 0) {
    Bytes b;
    b.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits);
    b.U32(compression).U32(0).U32(2835).U32(2835).U32(used).U32(0);
    return b;
}

// A whole BMP file: headers, optional masks and palette (4 bytes per entry), then `pixels`
// (already in file form: padded rows or run-length data).
inline std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint32_t bits, uint32_t compression,
                                const std::vector<uint8_t>& palette,
                                const std::vector<uint8_t>& pixels,
                                const std::vector<uint32_t>& masks = {}) {
    Bytes info = BmpInfoHeader(width, height, bits, compression);
    for (uint32_t m : masks)
        info.U32(m);
    info.Append(palette);
    Bytes f;
    f.Text("BM").U32(static_cast<uint32_t>(14 + info.size() + pixels.size())).U32(0);
    f.U32(static_cast<uint32_t>(14 + info.size()));
    f.Append(info.data).Append(pixels);
    return f.data;
}

inline std::vector<uint8_t> TgaHeader(uint32_t type, uint32_t bits, uint16_t w, uint16_t h,
                                      uint8_t descriptor, uint16_t xOrigin = 0,
                                      uint16_t yOrigin = 0, uint32_t mapLength = 0,
                                      uint32_t mapBits = 0) {
    Bytes b;
    b.U8(0).U8(mapLength > 0 ? 1 : 0).U8(type).U16(0).U16(mapLength).U8(mapBits);
    b.U16(xOrigin).U16(yOrigin).U16(w).U16(h).U8(bits).U8(descriptor);
    return b.data;
}

// A cursor (type 2) or icon (type 1) file with one entry per picture; each picture is an
// information header, palette and rows.
struct CurPicture {
    uint8_t width, height;
    uint16_t hotX, hotY;  // for icons: planes and bit count
    std::vector<uint8_t> data;
};
inline std::vector<uint8_t> Cur(uint16_t type, const std::vector<CurPicture>& pictures) {
    Bytes f;
    f.U16(0).U16(type).U16(static_cast<uint16_t>(pictures.size()));
    uint32_t at = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const CurPicture& p : pictures) {
        f.U8(p.width).U8(p.height).U8(0).U8(0).U16(p.hotX).U16(p.hotY);
        f.U32(static_cast<uint32_t>(p.data.size())).U32(at);
        at += static_cast<uint32_t>(p.data.size());
    }
    for (const CurPicture& p : pictures)
        f.Append(p.data);
    return f.data;
}

// A 2 x 2 24-bit cursor picture (information header with doubled height, rows, an empty mask).
inline CurPicture CurPicture24(uint16_t hotX, uint16_t hotY, uint8_t shade) {
    Bytes b = BmpInfoHeader(2, 4, 24, 0);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x)
            b.U8(shade).U8(static_cast<uint8_t>(row)).U8(static_cast<uint8_t>(x));
        b.U16(0);  // pad to 8 bytes
    }
    for (int row = 0; row < 2; ++row)
        b.U32(0);  // mask rows
    return {2, 2, hotX, hotY, b.data};
}

inline std::vector<uint8_t> Ani(uint32_t frames, uint32_t rate,
                                const std::vector<std::vector<uint8_t>>& icons) {
    Bytes body;
    body.Text("ACON");
    body.Text("anih").U32(36).U32(36).U32(frames).U32(frames).U32(0).U32(0).U32(0).U32(0);
    body.U32(rate).U32(1);
    body.Text("LIST");
    Bytes list;
    list.Text("fram");
    for (const auto& icon : icons) {
        list.Text("icon").U32(static_cast<uint32_t>(icon.size())).Append(icon);
        if (icon.size() % 2 != 0) list.U8(0);
    }
    body.U32(static_cast<uint32_t>(list.size())).Append(list.data);
    Bytes f;
    f.Text("RIFF").U32(static_cast<uint32_t>(body.size())).Append(body.data);
    return f.data;
}

}  // namespace dh::test
