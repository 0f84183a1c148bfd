// Animated cursors (ANI): a RIFF file of form ACON whose "icon" chunks are complete cursor
// files, one per frame, with the frame count and rate in "anih".
#include <array>
#include <cstring>
#include <vector>

#include "gfx/image_decode.h"

namespace dh {

namespace {

// The frame layout of one file: frames is the count the anih chunk gives, duration its display
// rate in 1/1024 s, and positions and lengths hold the data start and the length of each icon
// chunk in file order.
struct AniLayout {
    uint32_t frames = 0;
    uint32_t duration = 0;  // 1/1024 s
    std::vector<uint32_t> positions, lengths;
};

bool Is(const std::array<uint8_t, 4>& id, const char* s) {
    return std::memcmp(id.data(), s, 4) == 0;
}

// Walks the chunks after the 12-byte RIFF and ACON header up to the end the RIFF size declares,
// cut to the file size, so a riffSize of 1000 in a 600-byte file stops the walk at 600. Offsets
// are 64-bit, so no chunk length can wrap them. A chunk reaching past that end fails, and so does
// a file without anih, with zero frames, or with a frame count other than its number of icon
// chunks.
std::optional<AniLayout> Walk(ByteReader& reader) {
    std::array<uint8_t, 4> id{};
    if (!reader.Seek(0) || !reader.Read(id) || !Is(id, "RIFF")) return std::nullopt;
    const uint32_t riffSize = reader.U32();
    if (!reader.Read(id) || !Is(id, "ACON")) return std::nullopt;
    const uint64_t end = std::min<uint64_t>(uint64_t{riffSize} + 8, reader.Size());
    AniLayout layout;
    bool header = false;
    uint64_t at = 12;
    while (at + 8 <= end) {
        reader.Seek(static_cast<uint32_t>(at));
        reader.Read(id);
        const uint32_t length = reader.U32();
        if (!reader.Ok()) return std::nullopt;
        const uint64_t data = at + 8;
        if (Is(id, "LIST")) {
            // Lists are entered: their chunks are walked like the others.
            if (length < 4 || data + 4 > end) return std::nullopt;
            at = data + 4;
            continue;
        }
        if (data + length > end) return std::nullopt;
        if (Is(id, "anih")) {
            // The eight words read below lie within the 36 bytes this requires.
            if (length < 36) return std::nullopt;
            reader.U32();  // header size
            layout.frames = reader.U32();
            for (int i = 0; i < 5; ++i)
                reader.U32();                    // steps, width, height, bits, planes
            const uint32_t rate = reader.U32();  // in 1/60 s
            // A rate of 6 gives 6 * 1024 / 60 = 102, rounded down; the 64-bit product cannot
            // overflow. A later anih chunk replaces the values of an earlier one.
            layout.duration = static_cast<uint32_t>(uint64_t{rate} * 1024 / 60);
            header = true;
        } else if (Is(id, "icon")) {
            layout.positions.push_back(static_cast<uint32_t>(data));
            layout.lengths.push_back(length);
        }
        // Chunk data is padded to an even length: a 5-byte chunk at 100 has its data at 108, and
        // the next chunk starts at 114.
        at = data + length + (length & 1);
    }
    if (!reader.Ok() || !header || layout.frames == 0 || layout.frames != layout.positions.size()) {
        return std::nullopt;
    }
    return layout;
}

// The bytes of one frame's cursor file, as a reader of their own.
std::optional<MemoryByteReader> FrameReader(ByteReader& reader, uint32_t at, uint32_t length) {
    // The copy lets CurChoose and the row decoder count offsets from 0, as in a separate cursor
    // file.
    MemBlock bytes = MemAlloc(length);
    if (!bytes || !reader.Seek(at) || !reader.Read(bytes.Bytes())) return std::nullopt;
    return MemoryByteReader(std::move(bytes));
}

struct FrameShape {
    uint32_t width, height;
    uint8_t depth;
    uint32_t pixelBytes, frameBytes;
};

std::optional<FrameShape> ShapeOf(const CurChoice& c) {
    FrameShape s{c.width, c.height, c.info.depth, 0, 0};
    s.pixelBytes = ImageRowSize(c.width, c.info.depth) * c.height;
    s.frameBytes = s.pixelBytes + (c.info.depth <= 8 ? kImagePaletteSize : 0);
    return s;
}

struct Measured {
    AniLayout layout;
    FrameShape shape;
    CurChoice first;
    uint32_t blockSize;
};

// AniMeasure and AniDecode both call this, so a decode repeats the measure made with the same
// options. Only the frames actually parsed are checked for a matching width, height and depth.
std::optional<Measured> MeasureAll(ByteReader& reader, uint32_t options) {
    std::optional<AniLayout> layout = Walk(reader);
    if (!layout) return std::nullopt;
    std::optional<FrameShape> shape;
    CurChoice first;
    for (size_t i = 0; i < layout->positions.size(); ++i) {
        std::optional<MemoryByteReader> frame =
            FrameReader(reader, layout->positions[i], layout->lengths[i]);
        if (!frame) return std::nullopt;
        const std::optional<CurChoice> c = CurChoose(*frame);
        if (!c) return std::nullopt;
        const std::optional<FrameShape> s = ShapeOf(*c);
        if (i == 0) {
            shape = s;
            first = *c;
        } else if (s->width != shape->width || s->height != shape->height ||
                   s->depth != shape->depth) {
            return std::nullopt;  // every frame must fit the one picture
        }
        // Without option 2 only the first frame is decoded now.
        if ((options & kImageLoadAllFrames) == 0) break;
    }
    const uint64_t frames = (options & kImageLoadAllFrames) != 0 ? layout->frames : 1;
    // The block holds the header, one slot per frame kept in memory and, with all frames, an
    // 8-byte address for each: 10 frames take header + 10 * frameBytes + 80.
    const uint64_t size = kAnimationHeaderSize + frames * shape->frameBytes +
                          ((options & kImageLoadAllFrames) != 0 ? 8 * frames : 0);
    if (size > UINT32_MAX) return std::nullopt;
    return Measured{std::move(*layout), *shape, first, static_cast<uint32_t>(size)};
}

// Points the picture's pixel and palette offsets at the given frame's slot; a palette offset of 0
// marks a picture without a palette.
void FrameSelect(ImageView image, const FrameShape& shape, uint32_t frame) {
    const uint32_t at = kAnimationHeaderSize + frame * shape.frameBytes;
    image.SetPixelOffset(at);
    image.SetPaletteOffset(shape.depth <= 8 ? at + shape.pixelBytes : 0);
}

// Decodes into the slot that FrameSelect chose; CurDecodeInto refuses a frame whose width, height
// or depth differs from the picture's.
bool FrameDecode(ByteReader& reader, uint32_t at, uint32_t length, ImageView image) {
    std::optional<MemoryByteReader> frame = FrameReader(reader, at, length);
    if (!frame) return false;
    const std::optional<CurChoice> c = CurChoose(*frame);
    return c && CurDecodeInto(*frame, *c, image);
}

}  // namespace

std::optional<ImageMeasure> AniMeasure(ByteReader& reader, uint32_t options) {
    const std::optional<Measured> m = MeasureAll(reader, options);
    if (!m) return std::nullopt;
    return ImageMeasure{m->shape.width, m->shape.height, m->shape.depth, m->blockSize};
}

bool AniDecode(DecodeJob& job) {
    ByteReader& reader = *job.reader;
    std::optional<Measured> m = MeasureAll(reader, job.options);
    // A block sized by a measure that disagrees with this one is left unwritten.
    if (!m || m->blockSize != job.blockSize) return false;
    ImageView image = job.image;
    image.SetSize(static_cast<uint16_t>(m->shape.width), static_cast<uint16_t>(m->shape.height));
    image.SetDepth(m->shape.depth);
    image.SetFlags(kImageFlagAnimation);
    // Header words: 26 holds the frame count, 30 the current frame and 42 the duration; 34 and 38
    // hold the stream address, and 46 and 50 the frame table address, low half first.
    image.Set32(26, m->layout.frames);
    image.Set32(30, 0);
    image.Set32(42, m->layout.duration);
    const bool all = (job.options & kImageLoadAllFrames) != 0;
    const uint32_t decoded = all ? m->layout.frames : 1;
    for (uint32_t i = 0; i < decoded; ++i) {
        FrameSelect(image, m->shape, i);
        if (!FrameDecode(reader, m->layout.positions[i], m->layout.lengths[i], image)) {
            return false;
        }
    }
    // Each decoded frame set its own hot spot, so after frame 0 is selected the first frame's hot
    // spot is put back.
    FrameSelect(image, m->shape, 0);
    // The hot spot of the first frame serves the whole animation.
    image.SetHotSpot(m->first.hotX, m->first.hotY);
    if (all) {
        // The table follows the last slot, and entry i holds the absolute address of slot i, so
        // ImageAnimationNext only has to reselect.
        const uint32_t table = kAnimationHeaderSize + decoded * m->shape.frameBytes;
        for (uint32_t i = 0; i < decoded; ++i) {
            const uint8_t* frame = image.Object() + kAnimationHeaderSize + i * m->shape.frameBytes;
            image.Set32(table + 8 * i, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame)));
            image.Set32(table + 8 * i + 4,
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame) >> 32));
        }
        const uintptr_t tableAddress = reinterpret_cast<uintptr_t>(image.Object() + table);
        image.Set32(46, static_cast<uint32_t>(tableAddress));
        image.Set32(50, static_cast<uint32_t>(tableAddress >> 32));
    } else {
        // With a single slot, the stream takes the reader and the frame positions so that later
        // frames are decoded into it on demand; job.animation owns the stream from here on.
        auto stream = std::make_unique<AnimationStream>();
        stream->framePositions = std::move(m->layout.positions);
        stream->frameLengths = std::move(m->layout.lengths);
        stream->reader = std::move(job.reader);
        const uintptr_t address = reinterpret_cast<uintptr_t>(stream.get());
        image.Set32(34, static_cast<uint32_t>(address));
        image.Set32(38, static_cast<uint32_t>(address >> 32));
        job.animation = std::move(stream);
    }
    return true;
}

// Pictures without the animation flag report one frame, frame 0 and a duration of 0.
uint32_t ImageAnimationFrameCount(ImageView image) {
    return (image.Flags() & kImageFlagAnimation) != 0 ? image.Get32(26) : 1;
}

uint32_t ImageAnimationFrame(ImageView image) {
    return (image.Flags() & kImageFlagAnimation) != 0 ? image.Get32(30) : 0;
}

uint32_t ImageAnimationDuration(ImageView image) {
    return (image.Flags() & kImageFlagAnimation) != 0 ? image.Get32(42) : 0;
}

// Stops at the last frame without wrapping: with 3 frames and frame 2 shown, next is 3 and the
// call returns false. The frame number is stored only once the frame is in place.
bool ImageAnimationNext(Image& image) {
    ImageView v = image.View();
    if (!image || (v.Flags() & kImageFlagAnimation) == 0) return false;
    const uint32_t next = v.Get32(30) + 1;
    if (next >= v.Get32(26)) return false;
    FrameShape shape{v.Width(), v.Height(), v.Bits(), 0, 0};
    shape.pixelBytes = v.RowSize() * v.Height();
    shape.frameBytes = shape.pixelBytes + (shape.depth <= 8 ? kImagePaletteSize : 0);
    // A streamed animation decodes the next frame over its single slot; on failure the frame
    // number stays as it was.
    if (AnimationStream* stream = image.Animation()) {
        if (next >= stream->framePositions.size() ||
            !FrameDecode(*stream->reader, stream->framePositions[next], stream->frameLengths[next],
                         v)) {
            return false;
        }
    } else {
        if (v.Get32(46) == 0 && v.Get32(50) == 0) return false;
        FrameSelect(v, shape, next);
    }
    v.Set32(30, next);
    return true;
}

void ImageAnimationClose(Image&& image) {
    Image closing = std::move(image);  // the stream and the block go with it
}

}  // namespace dh
