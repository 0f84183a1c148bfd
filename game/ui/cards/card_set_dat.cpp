// Sheet sets (.dat): all cards on one picture, with a table of where each card lies.
//
//   0  "DSGP"   4  u32 file size - 8   8  chunks: u32 tag, u32 length L, then L bytes
// The card chunk, tag "DRAC":
//   8  u32 N positions   12 u32 card width (90)   16 u32 card height (120)
//  20  N x (u32 x, u32 y), the top-left corners in the sheet   20 + 8N  a BMP file, the sheet
// (offsets from the chunk's start; all numbers little-endian). Other chunks, and card chunks of
// another card size, are stepped over.
//
// Position 13 x suit + rank holds a face, 54 the back and 55 the empty place. The sheet is read
// where it lies: a virtual file covers its bytes inside the open set file for the length of one
// ImageLoad, so the picture loader needs no copy and no knowledge of the container.
//
// Every number is checked before it is used: a chunk reaching past the file, a position the table
// does not have, a card rectangle that is not wholly inside the sheet or a sheet of absurd size
// makes the load fail, and the table keeps the pictures it had.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "game/ui/cards/card_set_stage.h"
#include "game/ui/cards/card_sets.h"
#include "gfx/image_load.h"
#include "platform/bytes.h"
#include "platform/file.h"

namespace dh {

namespace {

constexpr uint32_t kCardWidth = 90;
constexpr uint32_t kCardHeight = 120;
// Positions 0 to 55 are the ones a set can use.
constexpr uint32_t kPositions = 56;
constexpr uint32_t kPositionBack = 54;
constexpr uint32_t kPositionEmpty = 55;
// The name the sheet is loaded under; the virtual file table keeps a pointer to it.
constexpr const char kSheetName[] = "VPGSD.bmp";

bool TagIs(std::span<const uint8_t> bytes, const char (&tag)[5]) {
    for (size_t i = 0; i < 4; ++i) {
        if (bytes[i] != static_cast<uint8_t>(tag[i])) return false;
    }
    return true;
}

uint32_t SheetPosition(size_t slot) {
    if (slot == kCardSlotBack) return kPositionBack;
    if (slot >= kCardSlotPlaceholder) return kPositionEmpty;
    const auto rank = static_cast<uint32_t>((slot - 1) / 4 + 1);
    const auto suit = static_cast<uint32_t>((slot - 1) % 4);
    return 13 * suit + rank;
}

// The card chunk: where its position table starts, N, and the sheet's bytes.
struct CardChunk {
    uint64_t table;
    uint32_t count;
    uint64_t sheetOffset;
    uint64_t sheetSize;
};

std::optional<CardChunk> CardChunkFind(FileHandle file, uint64_t fileSize) {
    uint64_t at = 8;
    while (at < fileSize) {
        std::array<uint8_t, 8> head{};
        if (!FileReadExactly(file, at, head)) return std::nullopt;
        const uint64_t length = ReadU32Le(head, 4);
        const uint64_t end = at + 8 + length;
        if (end > fileSize) return std::nullopt;
        if (TagIs(head, "DRAC") && length >= 12) {
            std::array<uint8_t, 12> sizes{};
            if (!FileReadExactly(file, at + 8, sizes)) return std::nullopt;
            const uint32_t count = ReadU32Le(sizes, 0);
            if (ReadU32Le(sizes, 4) == kCardWidth && ReadU32Le(sizes, 8) == kCardHeight) {
                const uint64_t table = at + 20;
                const uint64_t sheet = table + 8 * uint64_t{count};
                if (sheet > end) return std::nullopt;
                return CardChunk{table, count, sheet, end - sheet};
            }
        }
        at = end;
    }
    return std::nullopt;
}

// 56 cards of 90 x 120 fill 0.6 M pixels, so a sheet of 16 M pixels is far beyond any set; the
// limit keeps a few bytes of run-length data from claiming gigabytes. The stated size is read from
// the picture's information header: 16-bit fields in the 12-byte form, signed 32-bit ones in every
// later form.
constexpr uint64_t kSheetPixelsMax = uint64_t{16} << 20;

bool SheetSizeAcceptable(FileHandle file, uint64_t offset) {
    std::array<uint8_t, 26> head{};
    if (!FileReadExactly(file, offset, head)) return false;
    uint64_t width, height;
    if (ReadU32Le(head, 14) == 12) {
        width = ReadU16Le(head, 18);
        height = ReadU16Le(head, 20);
    } else {
        const auto w = static_cast<int32_t>(ReadU32Le(head, 18));
        const auto h = static_cast<int32_t>(ReadU32Le(head, 22));
        width = static_cast<uint64_t>(w < 0 ? -int64_t{w} : w);
        height = static_cast<uint64_t>(h < 0 ? -int64_t{h} : h);
    }
    return width * height <= kSheetPixelsMax;
}

// Removes the sheet's virtual file however the load ends.
class SheetFile {
  public:
    explicit SheetFile(std::optional<FileHandle> handle) : handle_(handle) {}
    ~SheetFile() {
        if (handle_) VirtualFileRemove(*handle_);
    }
    SheetFile(const SheetFile&) = delete;
    SheetFile& operator=(const SheetFile&) = delete;
    explicit operator bool() const { return handle_.has_value(); }

  private:
    std::optional<FileHandle> handle_;
};

}  // namespace

bool CardSetDatLoad(const char* name, CardImageTable& cards, bool roundedBorders) {
    const OpenFile file(FileOpenRead(name));
    if (!file) return false;
    const uint64_t fileSize = FileSize(file.Handle());
    std::array<uint8_t, 8> head{};
    if (!FileReadExactly(file.Handle(), 0, head) || !TagIs(head, "DSGP") ||
        ReadU32Le(head, 4) + uint64_t{8} != fileSize)
        return false;

    const std::optional<CardChunk> chunk = CardChunkFind(file.Handle(), fileSize);
    if (!chunk) return false;
    std::array<uint8_t, 8 * kPositions> table{};
    const uint32_t known = chunk->count < kPositions ? chunk->count : kPositions;
    if (!FileReadExactly(file.Handle(), chunk->table, std::span(table).first(8 * known)))
        return false;

    if (!SheetSizeAcceptable(file.Handle(), chunk->sheetOffset)) return false;
    Image sheet;
    {
        const SheetFile sheetFile(
            VirtualFileAdd(file.Handle(), static_cast<uint32_t>(chunk->sheetOffset),
                           static_cast<uint32_t>(chunk->sheetSize), kSheetName));
        if (!sheetFile) return false;
        sheet = ImageLoad(kSheetName, 0);
    }
    if (!sheet) return false;

    // Cards are cut from a 24-bit sheet row by row; a sheet of another depth is converted once.
    if (sheet.View().Bits() != 24) {
        sheet = ImageCopyRect(sheet.View(), 0, 0, sheet.Width(), sheet.Height(), 24);
        if (!sheet) return false;
    }
    const ImageView source = sheet.View();
    CardSetStage stage;
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        const uint32_t position = SheetPosition(slot);
        if (position >= known) return false;
        const uint64_t x = ReadU32Le(table, 8 * position);
        const uint64_t y = ReadU32Le(table, 8 * position + 4);
        if (x + kCardWidth > source.Width() || y + kCardHeight > source.Height()) return false;
        stage[slot] = ImageCreate(kCardWidth, kCardHeight, 24, kImageCreateUninitialised);
        if (!stage[slot]) return false;
        const ImageView card = stage[slot].View();
        for (uint32_t row = 0; row < kCardHeight; ++row) {
            std::memcpy(card.Row(row), source.Row(static_cast<uint32_t>(y) + row) + 3 * x,
                        3 * kCardWidth);
        }
    }
    sheet = Image();
    const bool allFaces24 = CardFacesSurroundClear(stage);
    CardSetStageCommit(stage, cards, 0, roundedBorders && allFaces24);
    return true;
}

}  // namespace dh
