/*
 * Writes and reads the fixed little-endian layout of a kept game: a 32-byte header, 13 bytes per
 * history record, and a 4-byte sum over everything before it. Encode lays out the bytes in header
 * order and appends the sum last. Decode checks the magic, version, variation, zero byte, record
 * counts against the exact length, and then the sum, all before it builds a snapshot. The file
 * functions wrap these around FileLoad, FileReplaceAtomic, FileDelete and FileRename.
 */
#include "game/ui/settings/saved_game.h"

#include <algorithm>
#include <array>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

namespace {

constexpr std::array<uint8_t, 4> kSavedGameMagic = {'D', 'H', 'S', 'G'};
constexpr uint16_t kSavedGameVersion = 1;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kSumSize = 4;

// Three u32 fields and then the kind byte make 13 bytes, at the offsets RecordRead reads back.
void RecordAppend(std::vector<uint8_t>& out, const HistoryRecord& record) {
    AppendU32Le(out, record.from);
    AppendU32Le(out, record.to);
    AppendU32Le(out, record.scoreBefore);
    out.push_back(record.kind);
}

HistoryRecord RecordRead(std::span<const uint8_t> bytes, size_t at) {
    return {ReadU32Le(bytes, at), ReadU32Le(bytes, at + 4), ReadU32Le(bytes, at + 8),
            bytes[at + 12]};
}

}  // namespace

std::vector<uint8_t> SavedGameEncode(const GameSnapshot& snapshot) {
    std::vector<uint8_t> out(kSavedGameMagic.begin(), kSavedGameMagic.end());
    // For U = 2 and R = 1 this reserves 32 + 13 x 3 + 4 = 75 bytes, the exact final size.
    out.reserve(kHeaderSize + kHistoryRecordBytes * (snapshot.undo.size() + snapshot.redo.size()) +
                kSumSize);
    AppendU16Le(out, kSavedGameVersion);
    out.push_back(static_cast<uint8_t>(snapshot.variation));
    out.push_back(0);
    AppendU32Le(out, snapshot.dealNumber);
    AppendU32Le(out, snapshot.score);
    AppendU32Le(out, snapshot.seconds);
    AppendU32Le(out, snapshot.penaltyCountdown);
    AppendU32Le(out, static_cast<uint32_t>(snapshot.undo.size()));
    AppendU32Le(out, static_cast<uint32_t>(snapshot.redo.size()));
    for (const HistoryRecord& record : snapshot.undo)
        RecordAppend(out, record);
    for (const HistoryRecord& record : snapshot.redo)
        RecordAppend(out, record);
    // The sum covers the magic through the last record, so it can only be appended after every
    // other byte.
    AppendU32Le(out, ByteSum(out));
    return out;
}

std::optional<GameSnapshot> SavedGameDecode(std::span<const uint8_t> file) {
    // The size test comes first, so the fixed header reads after it stay inside the bytes.
    if (file.size() < kHeaderSize + kSumSize ||
        !std::equal(kSavedGameMagic.begin(), kSavedGameMagic.end(), file.begin()) || ReadU16Le(file, 4) != kSavedGameVersion ||
        file[6] >= kVariationCount || file[7] != 0) {
        return std::nullopt;
    }
    // The counts are widened to 64 bits, so U + R cannot wrap, and the cap is tested before the
    // length product.
    const uint64_t undo = ReadU32Le(file, 24), redo = ReadU32Le(file, 28);
    if (undo + redo > kSavedGameRecordsMost ||
        file.size() != kHeaderSize + kHistoryRecordBytes * (undo + redo) + kSumSize) {
        return std::nullopt;
    }
    const size_t sumAt = file.size() - kSumSize;
    // The sum is checked before any field is taken, so a damaged file yields nothing at all.
    if (ReadU32Le(file, sumAt) != ByteSum(file.first(sumAt))) return std::nullopt;
    GameSnapshot snapshot;
    snapshot.variation = static_cast<Variation>(file[6]);
    snapshot.dealNumber = ReadU32Le(file, 8);
    snapshot.score = ReadU32Le(file, 12);
    snapshot.seconds = ReadU32Le(file, 16);
    snapshot.penaltyCountdown = ReadU32Le(file, 20);
    size_t at = kHeaderSize;
    // Records are read back in the order Encode wrote them: all undo records, then all redo
    // records.
    for (uint64_t i = 0; i < undo; ++i, at += kHistoryRecordBytes)
        snapshot.undo.push_back(RecordRead(file, at));
    for (uint64_t i = 0; i < redo; ++i, at += kHistoryRecordBytes)
        snapshot.redo.push_back(RecordRead(file, at));
    return snapshot;
}

bool SavedGameExists(const char* name) {
    const OpenFile file(FileOpenRead(name));
    return static_cast<bool>(file);
}

std::optional<GameSnapshot> SavedGameLoad(const char* name) {
    const MemBlock file = FileLoad(name);
    if (!file) return std::nullopt;
    return SavedGameDecode(file.Bytes());
}

bool SavedGameSave(const GameSnapshot& snapshot, const char* name) {
    return FileReplaceAtomic(name, SavedGameEncode(snapshot));
}

void SavedGameRemove(const char* name) {
    FileDelete(name);
}

bool SavedGameSetAside(const char* name, const char* aside) {
    // An older set-aside file is deleted first so that the rename has no target in its way; the
    // result is the rename's.
    FileDelete(aside);
    return FileRename(name, aside);
}

}  // namespace dh
