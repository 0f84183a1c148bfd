/*
 * Decodes the four formats back into opaque Images. Each reader takes the whole file as a byte
 * span and returns nullopt on any header field or size it does not expect. BmpRead and CurRead
 * share Rows24 for padded bottom-up 24-bit rows, and TgaRead copies its rows itself. AniRead walks
 * RIFF chunks and passes each icon chunk's body to CurRead. Fixed offsets are read only after a
 * size check covers them.
 */
#include "tools/assets/readers.h"

#include "platform/bytes.h"

#include <string_view>

namespace dh::assets {
namespace {

bool Is(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    if (b.size() < at + tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
    }
    return true;
}

// Bottom-up 24-bit rows starting at `at`.
std::optional<Image> Rows24(std::span<const std::uint8_t> b, std::size_t at, int width,
                            int height) {
    // The 4096 cap bounds row * height and the allocation. A negative height, as in a top-down
    // BMP, is refused.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
    // Rows are padded to a multiple of 4 bytes, so width 5 takes 16 bytes per row.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    if (at > b.size() || b.size() - at < row * static_cast<std::size_t>(height))
        return std::nullopt;
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // File rows run from bottom to top, so image row y is file row height - 1 - y.
        const std::size_t r = at + row * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t p = r + static_cast<std::size_t>(x) * 3;
            image.At(x, y) = {b[p + 2], b[p + 1], b[p], 255};
        }
    }
    return image;
}

}  // namespace

std::optional<Picture> BmpRead(std::span<const std::uint8_t> b) {
    // Only the 40-byte information header is accepted, and its size is read at offset 14.
    if (b.size() < 54 || !Is(b, 0, "BM") || ReadU32Le(b, 14) != 40) return std::nullopt;
    Picture p;
    p.depth = static_cast<int>(ReadU16Le(b, 28));
    if (p.depth != 24 || ReadU32Le(b, 30) != 0) return std::nullopt;
    const auto width = static_cast<std::int32_t>(ReadU32Le(b, 18));
    const auto height = static_cast<std::int32_t>(ReadU32Le(b, 22));
    // Pixels start at the offset stored at byte 10 of the file header, not necessarily at 54.
    auto image = Rows24(b, ReadU32Le(b, 10), width, height);
    if (!image) return std::nullopt;
    p.image = std::move(*image);
    return p;
}

std::optional<Picture> TgaRead(std::span<const std::uint8_t> b) {
    if (b.size() < 18 || b[1] != 0 || b[2] != 2 || b[16] != 24) return std::nullopt;
    Picture p;
    p.depth = 24;
    p.hotX = static_cast<int>(ReadU16Le(b, 8));
    p.hotY = static_cast<int>(ReadU16Le(b, 10));
    const int width = static_cast<int>(ReadU16Le(b, 12));
    const int height = static_cast<int>(ReadU16Le(b, 14));
    // Pixels follow the 18-byte header and the ID field, whose length is byte 0.
    const std::size_t at = 18 + b[0];
    if (width == 0 || height == 0 || b.size() < at + static_cast<std::size_t>(width) * height * 3)
        return std::nullopt;
    p.image = Image(width, height);
    // When descriptor bit 0x20 is set, rows are stored top-down.
    const bool topDown = (b[17] & 0x20) != 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t q = at + (static_cast<std::size_t>(y) * width + x) * 3;
            p.image.At(x, topDown ? y : height - 1 - y) = {b[q + 2], b[q + 1], b[q], 255};
        }
    }
    return p;
}

std::optional<Picture> CurRead(std::span<const std::uint8_t> b) {
    if (b.size() < 22 || ReadU16Le(b, 0) != 0 || ReadU16Le(b, 2) != 2 || ReadU16Le(b, 4) < 1)
        return std::nullopt;
    Picture p;
    // A zero size byte stands for 256, which matches what CurWrite writes for a 256-pixel side.
    const int width = b[6] == 0 ? 256 : b[6];
    const int height = b[7] == 0 ? 256 : b[7];
    p.hotX = static_cast<int>(ReadU16Le(b, 10));
    p.hotY = static_cast<int>(ReadU16Le(b, 12));
    const std::size_t at = ReadU32Le(b, 18);
    if (at > b.size() || b.size() - at < 40 || ReadU32Le(b, at) != 40) return std::nullopt;
    p.depth = static_cast<int>(ReadU16Le(b, at + 14));
    if (p.depth != 24) return std::nullopt;
    // Sizes come from the directory entry, not from the doubled header height. So only the colour
    // rows are read, and the AND mask after them is ignored.
    auto image = Rows24(b, at + 40, width, height);
    if (!image) return std::nullopt;
    p.image = std::move(*image);
    return p;
}

std::optional<Picture> AniRead(std::span<const std::uint8_t> b, std::vector<Image>* frames) {
    if (b.size() < 12 || !Is(b, 0, "RIFF") || !Is(b, 8, "ACON")) return std::nullopt;
    std::optional<Picture> first;
    int count = 0, jiffies = 0, decoded = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t length = ReadU32Le(b, at + 4);
        // LIST is entered rather than skipped, so its icon chunks are met by this same loop.
        if (Is(b, at, "LIST")) {
            at += 12;  // enter the list: identifier, length, list type
            continue;
        }
        if (length > b.size() - at - 8) return std::nullopt;
        const auto body = b.subspan(at + 8, length);
        if (Is(b, at, "anih")) {
            // The frame count sits at offset 4 in the body and the rate at offset 28.
            if (length < 36) return std::nullopt;
            count = static_cast<int>(ReadU32Le(body, 4));
            jiffies = static_cast<int>(ReadU32Le(body, 28));
        } else if (Is(b, at, "icon")) {
            auto frame = CurRead(body);
            if (!frame) return std::nullopt;
            if (frames != nullptr) frames->push_back(frame->image);
            if (!first) first = std::move(frame);
            ++decoded;
        }
        // An odd-length chunk is followed by one pad byte.
        at += 8 + length + (length & 1);
    }
    // The file fails if there is no icon at all, or if the anih count differs from the number of
    // icons found.
    if (!first || count != decoded) return std::nullopt;
    first->frames = count;
    first->jiffies = jiffies;
    return first;
}

}  // namespace dh::assets
