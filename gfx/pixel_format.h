// The destination formats: how a pixel of each screen or picture depth is laid out in memory.
//
// One tag per depth (ToPal8, ToRgb15, ToRgb16, ToRgb24, ToRgb32) says how many bytes a pixel takes
// and how a colour 0x00RRGGBB is packed into it and read back. The pixel routine family is
// instantiated over these tags, and everything else that needs a pixel's size or packing (the
// screen, the screenshot, the public colour helpers of colour.h) asks the same tags through
// DestinationVisit, so there is one place where 15 and 16 bits are packed.
//
// Narrowing drops the low bits of each channel; widening shifts them back without filling them in.
// At 8 bits a pixel is a palette index and nothing is packed: the value's low byte is the pixel.
#pragma once

#include <cstdint>
#include <cstring>

namespace dh::pixel {

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint16_t Load16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline void Store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

struct ToPal8 {
    static constexpr int kDepth = 8, kBytes = 1;
    static uint32_t Load(const uint8_t* d) { return d[0]; }
    static void Store(uint8_t* d, uint32_t v) { d[0] = static_cast<uint8_t>(v); }
    static constexpr uint32_t Pack(uint32_t c) { return c & 255; }
    static constexpr uint32_t Unpack(uint32_t v) { return v & 255; }
};
// A 5- or 6-bit channel widened to 8 bits by repeating its top bits in the low ones, so that the
// brightest level stays 255 (white stays white) and 0 stays 0.
constexpr uint32_t Widen5(uint32_t x) {
    return x << 3 | x >> 2;
}
constexpr uint32_t Widen6(uint32_t x) {
    return x << 2 | x >> 4;
}

struct ToRgb15 {
    static constexpr int kDepth = 15, kBytes = 2;
    static constexpr uint32_t Pack(uint32_t c) {
        return (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31);
    }
    static constexpr uint32_t Unpack(uint32_t v) {
        return Widen5(v >> 10 & 31) << 16 | Widen5(v >> 5 & 31) << 8 | Widen5(v & 31);
    }
    static uint32_t Load(const uint8_t* d) { return Unpack(Load16(d)); }
    static void Store(uint8_t* d, uint32_t c) { Store16(d, Pack(c)); }
};
struct ToRgb16 {
    static constexpr int kDepth = 16, kBytes = 2;
    static constexpr uint32_t Pack(uint32_t c) {
        return (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31);
    }
    static constexpr uint32_t Unpack(uint32_t v) {
        return Widen5(v >> 11 & 31) << 16 | Widen6(v >> 5 & 63) << 8 | Widen5(v & 31);
    }
    static uint32_t Load(const uint8_t* d) { return Unpack(Load16(d)); }
    static void Store(uint8_t* d, uint32_t c) { Store16(d, Pack(c)); }
};
struct ToRgb24 {
    static constexpr int kDepth = 24, kBytes = 3;
    static constexpr uint32_t Pack(uint32_t c) { return c & 0xFFFFFF; }
    static constexpr uint32_t Unpack(uint32_t v) { return v & 0xFFFFFF; }
    static uint32_t Load(const uint8_t* d) { return d[0] | d[1] << 8 | d[2] << 16; }
    static void Store(uint8_t* d, uint32_t c) {
        d[0] = static_cast<uint8_t>(c);
        d[1] = static_cast<uint8_t>(c >> 8);
        d[2] = static_cast<uint8_t>(c >> 16);
    }
};
struct ToRgb32 {
    static constexpr int kDepth = 32, kBytes = 4;
    // The fourth byte goes through as it is (an alpha level kept by a 32-bit copy).
    static constexpr uint32_t Pack(uint32_t c) { return c; }
    static constexpr uint32_t Unpack(uint32_t v) { return v & 0xFFFFFF; }
    static uint32_t Load(const uint8_t* d) { return Load32(d); }
    static void Store(uint8_t* d, uint32_t c) { Store32(d, c); }
};

// Calls visit(Tag{}) with the tag of a destination depth and returns what it returns; `none` for
// a depth without a format.
template <class Visit, class Result>
constexpr Result DestinationVisit(uint32_t depth, Visit&& visit, Result none) {
    switch (depth) {
        case 8:
            return visit(ToPal8{});
        case 15:
            return visit(ToRgb15{});
        case 16:
            return visit(ToRgb16{});
        case 24:
            return visit(ToRgb24{});
        case 32:
            return visit(ToRgb32{});
        default:
            return none;
    }
}

}  // namespace dh::pixel
