// Windows bitmaps (BMP, RLE): uncompressed rows of 1 to 32 bits, bit fields, RLE8 and RLE4.
#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/image_decode.h"

namespace dh {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t FourBytes(const char* s) {
    return static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8 |
           static_cast<uint8_t>(s[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

uint8_t ReverseBits(uint8_t b) {
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

uint32_t FileRowSize(const BmpInfo& info) {
    return static_cast<uint32_t>((static_cast<uint64_t>(info.width) * info.bits + 31) / 32 * 4);
}

bool RowsPlain(ByteReader& reader, const BmpInfo& info, ImageView image) {
    const uint32_t stored = FileRowSize(info);
    const uint32_t rowSize = image.RowSize();
    if (BmpStoredSize(info) > reader.Remaining()) return false;
    for (uint32_t y = 0; y < info.height; ++y) {
        uint8_t* row = image.Row(y);
        if (!reader.Read({row, rowSize}) || !reader.Skip(stored - rowSize)) return false;
        // Files keep the leftmost pixel in the high bits; pictures keep it in the low bits.
        if (info.bits == 1) {
            for (uint32_t i = 0; i < rowSize; ++i)
                row[i] = ReverseBits(row[i]);
        } else if (info.bits == 4) {
            for (uint32_t i = 0; i < rowSize; ++i) {
                row[i] = static_cast<uint8_t>(row[i] >> 4 | row[i] << 4);
            }
        }
    }
    return reader.Ok();
}

void Put4(uint8_t* row, uint32_t x, uint32_t v) {
    uint8_t& b = row[x / 2];
    b = x % 2 == 0 ? static_cast<uint8_t>((b & 0xF0) | (v & 15))
                   : static_cast<uint8_t>((b & 0x0F) | (v & 15) << 4);
}

// RLE8 and RLE4: runs and literal strings inside a row, with the escapes end of line (0 0),
// end of picture (0 1) and jump (0 2 dx dy). Encoders (ImageMagick among them) code the row
// with its padding to 4 bytes, so runs may reach into the padding, whose pixels are dropped;
// anything that would go further, or below the last row, fails.
bool RowsRle(ByteReader& reader, const BmpInfo& info, ImageView image) {
    const bool four = info.packing == BmpPacking::Rle4;
    const uint32_t limit = FileRowSize(info) * 8 / info.bits;
    uint32_t x = 0, y = 0;
    auto put = [&](uint32_t v) {
        if (x >= info.width) {
            // padding
        } else if (four) {
            Put4(image.Row(y), x, v);
        } else {
            image.Row(y)[x] = static_cast<uint8_t>(v);
        }
        ++x;
    };
    while (y < info.height) {
        const uint32_t count = reader.U8();
        const uint32_t value = reader.U8();
        if (!reader.Ok()) return false;
        if (count > 0) {
            if (x + count > limit) return false;
            for (uint32_t i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value) : value);
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of picture
                return true;
            case 2: {  // jump right and down
                const uint32_t dx = reader.U8(), dy = reader.U8();
                if (!reader.Ok() || x + dx > limit || y + dy >= info.height) return false;
                x += dx;
                y += dy;
                break;
            }
            default: {  // `value` literal pixels, padded to an even number of bytes
                if (x + value > limit) return false;
                const uint32_t bytes = four ? (value + 1) / 2 : value;
                uint32_t b = 0;
                for (uint32_t i = 0; i < value; ++i) {
                    if (!four) {
                        put(reader.U8());
                    } else {
                        if (i % 2 == 0) b = reader.U8();
                        put(i % 2 == 0 ? b >> 4 : b);
                    }
                }
                if (bytes % 2 != 0) reader.U8();
                if (!reader.Ok()) return false;
                break;
            }
        }
    }
    return true;  // every row was ended; a missing end-of-picture mark is no loss
}

}  // namespace

uint64_t BmpStoredSize(const BmpInfo& info) {
    return static_cast<uint64_t>(FileRowSize(info)) * info.height;
}

std::optional<BmpInfo> BmpInfoRead(ByteReader& reader, uint32_t at) {
    if (!reader.Seek(at)) return std::nullopt;
    BmpInfo info;
    info.headerSize = reader.U32();
    const int32_t width = static_cast<int32_t>(reader.U32());
    const int32_t height = static_cast<int32_t>(reader.U32());
    reader.U16();  // planes
    info.bits = reader.U16();
    std::array<uint8_t, 4> compression{};
    reader.Read(compression);
    reader.U32();  // image size
    reader.U32();  // resolution
    reader.U32();
    const uint32_t used = reader.U32();
    if (!reader.Ok() || info.headerSize < kInfoHeaderSize) return std::nullopt;
    // Top-down files (negative height) are refused, as are empty and oversized pictures.
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kImageMaxSide ||
        static_cast<uint32_t>(height) > kImageMaxSide) {
        return std::nullopt;
    }
    info.width = static_cast<uint32_t>(width);
    info.height = static_cast<uint32_t>(height);
    const uint32_t code = compression[0] | compression[1] << 8 | compression[2] << 16 |
                          static_cast<uint32_t>(compression[3]) << 24;
    uint32_t masks = 0;
    if (code == 0 || code == FourBytes(" BID")) {
        switch (info.bits) {
            case 1:
            case 4:
            case 8:
            case 24:
            case 32:
                info.depth = static_cast<uint8_t>(info.bits);
                break;
            case 16:
                info.depth = 15;
                break;  // plain 16-bit rows are 5-5-5
            default:
                return std::nullopt;
        }
    } else if (code == 1 || code == FourBytes("elrm") || code == FourBytes(" ELR")) {
        if (info.bits != 8) return std::nullopt;
        info.depth = 8;
        info.packing = BmpPacking::Rle8;
    } else if (code == 2) {
        if (info.bits != 4) return std::nullopt;
        info.depth = 4;
        info.packing = BmpPacking::Rle4;
    } else if (code == 3) {
        if (!reader.Seek(at + kInfoHeaderSize)) return std::nullopt;
        const uint32_t r = reader.U32(), g = reader.U32(), b = reader.U32();
        if (!reader.Ok()) return std::nullopt;
        // The masks are stored red, green, blue. The layouts our pictures have are accepted, so the
        // rows are copied as they stand; any other (blue in the high bits, say) would show its
        // colours swapped and is refused.
        if (info.bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
            info.depth = 32;
        } else if (info.bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) {
            info.depth = 16;
        } else if (info.bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F) {
            info.depth = 15;
        } else {
            return std::nullopt;
        }
        // With the 40-byte header the three masks follow it; longer headers hold them inside.
        if (info.headerSize == kInfoHeaderSize) masks = 12;
    } else {
        return std::nullopt;
    }
    info.paletteAt = at + info.headerSize + masks;
    if (info.bits <= 8) {
        const uint32_t full = 1u << info.bits;
        info.paletteEntries = used > 0 && used < full ? used : full;
        if (uint64_t{info.paletteAt} + 4ull * info.paletteEntries > reader.Size()) {
            return std::nullopt;
        }
    }
    return info;
}

bool BmpPaletteRead(ByteReader& reader, const BmpInfo& info, uint8_t* palette) {
    if (!reader.Seek(info.paletteAt)) return false;
    for (uint32_t i = 0; i < info.paletteEntries; ++i) {
        const uint8_t b = reader.U8(), g = reader.U8(), r = reader.U8();
        reader.U8();
        palette[3 * i] = r >> 2;
        palette[3 * i + 1] = g >> 2;
        palette[3 * i + 2] = b >> 2;
    }
    return reader.Ok();
}

bool BmpRowsDecode(ByteReader& reader, const BmpInfo& info, ImageView image) {
    const bool ok = info.packing == BmpPacking::Plain ? RowsPlain(reader, info, image)
                                                      : RowsRle(reader, info, image);
    if (!ok) return false;
    ImageFlipVertical(image);
    return true;
}

std::optional<ImageMeasure> BmpMeasure(ByteReader& reader, uint32_t) {
    if (!reader.Seek(0) || reader.U8() != 'B' || reader.U8() != 'M') return std::nullopt;
    reader.Seek(10);
    const uint32_t dataAt = reader.U32();
    if (!reader.Ok() || dataAt >= reader.Size()) return std::nullopt;
    const std::optional<BmpInfo> info = BmpInfoRead(reader, kFileHeaderSize);
    if (!info) return std::nullopt;
    if (info->packing == BmpPacking::Plain && dataAt + BmpStoredSize(*info) > reader.Size()) {
        return std::nullopt;
    }
    const std::optional<uint32_t> size = ImageStillSize(info->width, info->height, info->depth);
    if (!size) return std::nullopt;
    return ImageMeasure{info->width, info->height, info->depth, *size};
}

bool BmpDecode(DecodeJob& job) {
    ByteReader& reader = *job.reader;
    const std::optional<ImageMeasure> m = BmpMeasure(reader, job.options);
    if (!m || m->blockSize != job.blockSize) return false;
    const std::optional<BmpInfo> info = BmpInfoRead(reader, kFileHeaderSize);
    reader.Seek(10);
    const uint32_t dataAt = reader.U32();
    ImageStillHeader(job.image, info->width, info->height, info->depth);
    if (info->bits <= 8 && !BmpPaletteRead(reader, *info, job.image.Palette())) return false;
    return reader.Seek(dataAt) && BmpRowsDecode(reader, *info, job.image);
}

}  // namespace dh
