// Windows cursors and icons (CUR, ICO): a directory of pictures, each a bitmap without its file
// header. The transparency mask behind the colour rows is not read: black is transparent when
// a cursor is drawn.
#include <algorithm>

#include "gfx/image_decode.h"

namespace dh {

std::optional<CurChoice> CurChoose(ByteReader& reader) {
    if (!reader.Seek(0)) return std::nullopt;
    const uint32_t reserved = reader.U16(), type = reader.U16(), count = reader.U16();
    if (!reader.Ok() || reserved != 0 || (type != 1 && type != 2) || count == 0) {
        return std::nullopt;
    }
    // A cursor uses its first entry; an icon the deepest of its first 256, then the largest.
    uint32_t chosen = 0;
    if (type == 1) {
        uint32_t bestBits = 0, bestSize = 0;
        for (uint32_t i = 0; i < std::min<uint32_t>(count, 256); ++i) {
            const uint32_t at = 6 + 16 * i;
            if (!reader.Seek(at)) return std::nullopt;
            const uint32_t w = reader.U8(), h = reader.U8();
            reader.Seek(at + 6);
            const uint32_t bits = reader.U16();
            if (!reader.Ok()) return std::nullopt;
            const uint32_t size = (w == 0 ? 256 : w) + (h == 0 ? 256 : h);
            if (i == 0 || bits > bestBits || (bits == bestBits && size > bestSize)) {
                chosen = i;
                bestBits = bits;
                bestSize = size;
            }
        }
    }
    const uint32_t at = 6 + 16 * chosen;
    CurChoice c;
    if (!reader.Seek(at)) return std::nullopt;
    c.width = reader.U8();
    c.height = reader.U8();
    // A size byte of 0 stands for 256 pixels.
    if (c.width == 0) c.width = 256;
    if (c.height == 0) c.height = 256;
    reader.Seek(at + 4);
    const uint16_t hotX = reader.U16(), hotY = reader.U16();
    if (type == 2) {
        c.hotX = hotX;
        c.hotY = hotY;
    }
    reader.Seek(at + 12);
    const uint32_t dataAt = reader.U32();
    if (!reader.Ok()) return std::nullopt;
    const std::optional<BmpInfo> info = BmpInfoRead(reader, dataAt);
    if (!info) return std::nullopt;
    c.info = *info;
    // The rows are those of the directory's size; the header's height counts the mask too.
    c.info.width = c.width;
    c.info.height = c.height;
    if (c.info.packing == BmpPacking::Plain &&
        uint64_t{c.info.paletteAt} + 4 * c.info.paletteEntries + BmpStoredSize(c.info) >
            reader.Size()) {
        return std::nullopt;
    }
    return c;
}

bool CurDecodeInto(ByteReader& reader, const CurChoice& c, ImageView image) {
    if (image.Width() != c.width || image.Height() != c.height || image.Bits() != c.info.depth) {
        return false;
    }
    image.SetHotSpot(c.hotX, c.hotY);
    // The rows follow the header, the masks of bit-field pictures and the palette.
    const uint32_t rowsAt = c.info.paletteAt + 4 * c.info.paletteEntries;
    if (c.info.bits <= 8 &&
        (image.Palette() == nullptr || !BmpPaletteRead(reader, c.info, image.Palette()))) {
        return false;
    }
    return reader.Seek(rowsAt) && BmpRowsDecode(reader, c.info, image);
}

std::optional<ImageMeasure> CurMeasure(ByteReader& reader, uint32_t) {
    const std::optional<CurChoice> c = CurChoose(reader);
    if (!c) return std::nullopt;
    const std::optional<uint32_t> size = ImageStillSize(c->width, c->height, c->info.depth);
    if (!size) return std::nullopt;
    return ImageMeasure{c->width, c->height, c->info.depth, *size};
}

bool CurDecode(DecodeJob& job) {
    ByteReader& reader = *job.reader;
    const std::optional<CurChoice> c = CurChoose(reader);
    const std::optional<uint32_t> size =
        c ? ImageStillSize(c->width, c->height, c->info.depth) : std::nullopt;
    if (!size || *size != job.blockSize) return false;
    ImageStillHeader(job.image, c->width, c->height, c->info.depth);
    return CurDecodeInto(reader, *c, job.image);
}

}  // namespace dh
