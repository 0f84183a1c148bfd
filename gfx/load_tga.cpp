// Truevision Targa (TGA): true colour of 16, 24 and 32 bits and 8-bit colour-mapped pictures,
// stored plainly or as run-length packets that may run on from one row into the next.
#include <array>
#include <cstring>

#include "gfx/image_decode.h"

namespace dh {

namespace {

// The 18-byte file header in its field order, followed by the picture depth (15 for 16-bit pixels,
// whose bit 15 carries no colour), the bytes per pixel and where the pixel data starts.
struct TgaHeader {
    uint32_t idLength, mapType, type, mapFirst, mapLength, mapEntryBits;
    uint32_t xOrigin, yOrigin, width, height, pixelBits, descriptor;
    uint8_t depth;
    uint32_t pixelBytes;
    uint32_t dataAt;  // first pixel byte
};

// Accepts types 2 and 10 (true colour of 16, 24 or 32 bits) and types 1 and 9 (8-bit indices with
// a colour map), the second of each pair being run-length. A true-colour file may carry a map,
// which is skipped. Pixel data follows the header, the id text and the map: an id length of 0 and
// 256 map entries of 24 bits give 18 + 768 = 786.
std::optional<TgaHeader> HeaderRead(ByteReader& reader) {
    if (!reader.Seek(0)) return std::nullopt;
    TgaHeader h{};
    h.idLength = reader.U8();
    h.mapType = reader.U8();
    h.type = reader.U8();
    h.mapFirst = reader.U16();
    h.mapLength = reader.U16();
    h.mapEntryBits = reader.U8();
    h.xOrigin = reader.U16();
    h.yOrigin = reader.U16();
    h.width = reader.U16();
    h.height = reader.U16();
    h.pixelBits = reader.U8();
    h.descriptor = reader.U8();
    if (!reader.Ok() || h.width == 0 || h.height == 0) return std::nullopt;
    const bool trueColour = h.type == 2 || h.type == 10;
    const bool mapped = h.type == 1 || h.type == 9;
    if (trueColour) {
        if (h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32) return std::nullopt;
    } else if (mapped) {
        if (h.pixelBits != 8 || h.mapType != 1) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (h.mapType != 0) {
        if (h.mapType != 1) return std::nullopt;
        if (h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32) {
            return std::nullopt;
        }
    }
    h.depth = static_cast<uint8_t>(h.pixelBits == 16 ? 15 : h.pixelBits);
    h.pixelBytes = h.pixelBits / 8;
    const uint64_t mapBytes = h.mapType == 1 ? uint64_t{h.mapLength} * (h.mapEntryBits / 8) : 0;
    const uint64_t dataAt = 18 + uint64_t{h.idLength} + mapBytes;
    // The id text and the map must lie inside the file; the length of run-length data is known
    // only while it is read.
    if (dataAt > reader.Size()) return std::nullopt;
    h.dataAt = static_cast<uint32_t>(dataAt);
    // Plain pixel data must all be there before anything is written.
    if ((h.type == 1 || h.type == 2) &&
        dataAt + uint64_t{h.width} * h.height * h.pixelBytes > reader.Size()) {
        return std::nullopt;
    }
    return h;
}

// Map entries become 6-bit components: 16-bit entries are 5-5-5 values doubled (31 becomes 62),
// while 24- and 32-bit entries are stored blue, green, red and shifted down by 2 (255 becomes 63).
bool MapRead(ByteReader& reader, const TgaHeader& h, uint8_t* palette) {
    if (!reader.Seek(18 + h.idLength)) return false;
    for (uint32_t i = 0; i < h.mapLength; ++i) {
        uint8_t r, g, b;
        if (h.mapEntryBits == 16) {
            const uint32_t v = reader.U16();
            r = static_cast<uint8_t>((v >> 10 & 31) * 2);
            g = static_cast<uint8_t>((v >> 5 & 31) * 2);
            b = static_cast<uint8_t>((v & 31) * 2);
        } else {
            b = static_cast<uint8_t>(reader.U8() >> 2);
            g = static_cast<uint8_t>(reader.U8() >> 2);
            r = static_cast<uint8_t>(reader.U8() >> 2);
            if (h.mapEntryBits == 32) reader.U8();
        }
        // Entry i of the map belongs to index first + i; a picture has room for 256.
        const uint32_t index = h.mapFirst + i;
        // With a first index of 250 and 10 entries, indices 250 to 255 are stored and the other
        // four entries are read and dropped.
        if (index < 256) {
            palette[3 * index] = r;
            palette[3 * index + 1] = g;
            palette[3 * index + 2] = b;
        }
    }
    return reader.Ok();
}

// Stores one file pixel with the format's rules: bit 15 of 16-bit pixels cleared always, the
// fourth byte of 32-bit pixels cleared only in plain data.
void PixelPut(uint8_t* out, const uint8_t* in, const TgaHeader& h, bool runLength) {
    // The file's byte order is copied unchanged.
    std::memcpy(out, in, h.pixelBytes);
    if (h.pixelBits == 16) out[1] &= 0x7F;
    if (h.pixelBits == 32 && !runLength) out[3] = 0;
}

}  // namespace

std::optional<ImageMeasure> TgaMeasure(ByteReader& reader, uint32_t) {
    const std::optional<TgaHeader> h = HeaderRead(reader);
    if (!h) return std::nullopt;
    const std::optional<uint32_t> size = ImageStillSize(h->width, h->height, h->depth);
    if (!size) return std::nullopt;
    return ImageMeasure{h->width, h->height, h->depth, *size};
}

bool TgaDecode(DecodeJob& job) {
    ByteReader& reader = *job.reader;
    const std::optional<TgaHeader> h = HeaderRead(reader);
    const std::optional<uint32_t> size =
        h ? ImageStillSize(h->width, h->height, h->depth) : std::nullopt;
    if (!size || *size != job.blockSize) return false;
    ImageView image = job.image;
    ImageStillHeader(image, h->width, h->height, h->depth);
    // The origin fields of the header become the hot spot.
    image.SetHotSpot(static_cast<uint16_t>(h->xOrigin), static_cast<uint16_t>(h->yOrigin));
    if ((h->type == 1 || h->type == 9) && !MapRead(reader, *h, image.Palette())) return false;
    if (!reader.Seek(h->dataAt)) return false;

    const uint32_t total = h->width * h->height;  // pixels; the rows have no padding
    uint8_t* out = image.Pixels();
    std::array<uint8_t, 4> pixel{};
    // A span of exactly one pixel's bytes, so each Read takes one pixel.
    const std::span<uint8_t> one(pixel.data(), h->pixelBytes);
    if (h->type == 1 || h->type == 2) {
        for (uint32_t i = 0; i < total; ++i, out += h->pixelBytes) {
            if (!reader.Read(one)) return false;
            PixelPut(out, pixel.data(), *h, false);
        }
    } else {
        uint32_t done = 0;
        // Packets count pixels across the whole picture, so one packet may run from one row into
        // the next. A count beyond the pixels left fails before anything is written past the
        // block.
        while (done < total) {
            const uint32_t packet = reader.U8();
            // The low 7 bits give 1 to 128 pixels. With bit 7 set, one pixel follows and is
            // repeated; otherwise count pixels follow. For example, 0x83 repeats one pixel 4
            // times.
            const uint32_t count = (packet & 127) + 1;
            if (!reader.Ok() || count > total - done) return false;
            if (packet & 128) {
                if (!reader.Read(one)) return false;
                for (uint32_t i = 0; i < count; ++i, out += h->pixelBytes) {
                    PixelPut(out, pixel.data(), *h, true);
                }
            } else {
                for (uint32_t i = 0; i < count; ++i, out += h->pixelBytes) {
                    if (!reader.Read(one)) return false;
                    PixelPut(out, pixel.data(), *h, true);
                }
            }
            done += count;
        }
    }
    // Bit 5 of the descriptor set means the rows are stored top first; otherwise they come bottom
    // first and are flipped.
    if ((h->descriptor & 0x20) == 0) ImageFlipVertical(image);
    return true;
}

}  // namespace dh
