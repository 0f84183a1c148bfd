// ImageLoad and its two format tables.
#include "gfx/image_load.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "gfx/image_decode.h"
#include "platform/file.h"

namespace dh {

namespace {

struct MeasureEntry {
    const char* extension;
    MeasureRoutine routine;  // null: a format this library names but does not read
};
struct DecodeEntry {
    const char* extension;
    DecodeRoutine routine;
};

// JPG and JPEG are missing from this table, and several entries are null. Both cases fail in
// MeasureFor before any file is opened.
constexpr std::array<MeasureEntry, 24> kMeasureTable = {{
    {"TGA", &TgaMeasure}, {"CUT", nullptr},     {"PCX", nullptr},     {"LBM", nullptr},
    {"ABM", nullptr},     {"BBM", nullptr},     {"BMP", &BmpMeasure}, {"RLE", &BmpMeasure},
    {"MSP", nullptr},     {"CUR", &CurMeasure}, {"ICO", &CurMeasure}, {"FLI", nullptr},
    {"FLC", nullptr},     {"GIF", nullptr},     {"PNG", nullptr},     {"ANM", nullptr},
    {"AVI", &AniMeasure}, {"ANI", &AniMeasure}, {"RAS", nullptr},     {"PSD", nullptr},
    {"NEO", nullptr},     {"PI1", nullptr},     {"PI2", nullptr},     {"PI3", nullptr},
}};

constexpr std::array<DecodeEntry, 26> kDecodeTable = {{
    {"TGA", &TgaDecode}, {"CUT", nullptr},    {"PCX", nullptr},    {"LBM", nullptr},
    {"ABM", nullptr},    {"BBM", nullptr},    {"BMP", &BmpDecode}, {"RLE", &BmpDecode},
    {"MSP", nullptr},    {"CUR", &CurDecode}, {"ICO", &CurDecode}, {"FLI", nullptr},
    {"FLC", nullptr},    {"GIF", nullptr},    {"PNG", nullptr},    {"ANM", nullptr},
    {"AVI", &AniDecode}, {"ANI", &AniDecode}, {"RAS", nullptr},    {"PSD", nullptr},
    {"NEO", nullptr},    {"PI1", nullptr},    {"PI2", nullptr},    {"PI3", nullptr},
    {"JPG", nullptr},    {"JPEG", nullptr},
}};

// The extension folded to upper case, four significant characters at most.
std::array<char, 5> Extension(const char* name) {
    // The array is zero-filled, so the result is always terminated. A missing dot or a null name
    // gives a string that matches no table entry.
    std::array<char, 5> ext{};
    if (name == nullptr) return ext;
    // The search takes the last dot, so "a.b.bmp" gives "BMP". Only four characters are kept, so
    // "TGAX1" compares as "TGAX".
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return ext;
    for (size_t i = 0; i < 4 && dot[1 + i] != '\0'; ++i) {
        // Casting to unsigned char keeps toupper defined for bytes above 127.
        ext[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dot[1 + i])));
    }
    return ext;
}

MeasureRoutine MeasureFor(const char* name) {
    const std::array<char, 5> ext = Extension(name);
    for (const MeasureEntry& e : kMeasureTable) {
        // The first entry that matches wins; the list is searched from the start.
        if (std::strcmp(e.extension, ext.data()) == 0) return e.routine;
    }
    return nullptr;
}

DecodeRoutine DecodeFor(const char* name) {
    const std::array<char, 5> ext = Extension(name);
    for (const DecodeEntry& e : kDecodeTable) {
        if (std::strcmp(e.extension, ext.data()) == 0) return e.routine;
    }
    return nullptr;
}

Image LoadFrom(std::unique_ptr<ByteReader> reader, const char* name, uint32_t options) {
    const MeasureRoutine measure = MeasureFor(name);
    const DecodeRoutine decode = DecodeFor(name);
    // Both routines and the reader's state are checked before any memory is allocated.
    if (measure == nullptr || decode == nullptr || !reader->Ok()) return {};
    const std::optional<ImageMeasure> m = measure(*reader, options);
    if (!m) return {};
    // The block is zeroed because decoders write their headers into a zeroed block, the same
    // requirement ImageStillHeader has.
    MemBlock block = MemAllocZeroed(m->blockSize);
    if (!block) return {};
    ImageView view(block.Data());
    // The job refers to the reader's owner, so a decoder can move the reader into an
    // AnimationStream. After decode, reader may be empty and is not used again.
    DecodeJob job{reader, view, m->blockSize, options, nullptr};
    // On failure the block is released on return, so no object is left behind.
    if (!decode(job)) return {};
    view.SetFlags(static_cast<uint8_t>(view.Flags() | kImageFlagLoaded));
    Image image(std::move(block));
    if (job.animation) image.AnimationAttach(std::move(job.animation));
    return image;
}

}  // namespace

std::optional<uint32_t> ImageStillSize(uint32_t width, uint32_t height, uint8_t depth) {
    // For example, 100 x 50 at 8 bits gives 26 + 5000 + 768 = 5794 bytes. Depths 1 and 4 also get
    // the palette.
    if (width > kImageMaxSide || height > kImageMaxSide) return std::nullopt;
    const uint64_t size = kImageHeaderSize + uint64_t{ImageRowSize(width, depth)} * height +
                          (depth <= 8 ? kImagePaletteSize : 0);
    // The sum is computed in 64 bits. For example, 65535 x 65535 at 48 bits goes past 32 bits and
    // gives nullopt.
    if (size > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(size);
}

void ImageStillHeader(ImageView view, uint32_t width, uint32_t height, uint8_t depth) {
    view.SetPixelOffset(kImageHeaderSize);
    view.SetSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    view.SetDepth(depth);
    // The palette offset uses the same sum as ImageStillSize, so the palette fills the last 768
    // bytes of the block.
    if (depth <= 8) view.SetPaletteOffset(kImageHeaderSize + ImageRowSize(width, depth) * height);
}

Image ImageLoad(const char* name, uint32_t options) {
    // The extension is checked first, so an unknown name never reaches the file layer.
    if (MeasureFor(name) == nullptr) return {};
    OpenFile file(FileOpenRead(name));
    if (!file) return {};
    return LoadFrom(std::make_unique<FileByteReader>(std::move(file)), name, options);
}

Image ImageLoadBytes(std::span<const uint8_t> bytes, const char* name, uint32_t options) {
    // An animation keeps reading its source after the load: give it a copy of its own.
    if (bytes.size() > UINT32_MAX) return {};
    MemBlock copy = MemAlloc(static_cast<uint32_t>(bytes.size()));
    if (!copy) return {};
    // The copy is skipped for empty input, where data() may be null.
    if (!bytes.empty()) std::memcpy(copy.Data(), bytes.data(), bytes.size());
    return LoadFrom(std::make_unique<MemoryByteReader>(std::move(copy)), name, options);
}

std::optional<ImageMeasure> ImageMeasureBytes(std::span<const uint8_t> bytes, const char* name,
                                              uint32_t options) {
    const MeasureRoutine measure = MeasureFor(name);
    if (measure == nullptr) return std::nullopt;
    // No block is allocated here, unlike ImageLoadBytes. The reader lives only for this call.
    MemoryByteReader reader(bytes);
    return measure(reader, options);
}

}  // namespace dh
