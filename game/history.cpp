/*
 * Keeps history records as 13 little-endian bytes each in one growable platform memory block, so
 * the bytes mean the same on every machine. Push grows the block when it is full, Read decodes the
 * record at an index, and Pop, Peek and At check that index against the count before reading.
 */
#include "game/history.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace dh {

namespace {
// Little-endian, whatever the machine's order; `out` and `in` point at 4 bytes inside the block.
void PutU32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}
uint32_t GetU32(const uint8_t* in) {
    // The inverse of PutU32: bytes 0x01 0x02 0x00 0x00 give 0x0201, that is 513.
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}
}  // namespace

bool HistoryStack::Grow() {
    const uint32_t room = Room();
    // The first growth takes 4096 records, each later one doubles: 4096, 8192, 16384.
    const uint64_t newRoom = room == 0 ? kHistoryFirstRoom : uint64_t{room} * 2;
    // Computed in 64 bits so that an overlarge block is refused instead of wrapping: a room of
    // 2^28 records doubles to 2^29, which needs about 7 billion bytes, past the 32-bit limit.
    const uint64_t newBytes = newRoom * kHistoryRecordBytes;
    if (newBytes > std::numeric_limits<uint32_t>::max()) return false;
    MemBlock bigger = MemAlloc(static_cast<uint32_t>(newBytes));
    if (!bigger) return false;
    const std::span<const uint8_t> old = std::as_const(block_).Bytes();
    // Only the count_ stored records are copied; the old block is given back only after the copy.
    std::copy_n(old.begin(), size_t{count_} * kHistoryRecordBytes, bigger.Bytes().begin());
    MemFree(std::move(block_));
    block_ = std::move(bigger);
    room_ = static_cast<uint32_t>(newRoom);
    return true;
}

bool HistoryStack::Push(const HistoryRecord& record) {
    if (count_ >= Room() && !Grow()) {
        // The block and its room stay, so the next push writes at index 0 without growing, unless
        // no block was ever had.
        count_ = 0;
        return false;
    }
    // Room() counts whole records of the block, so this record lies inside it.
    uint8_t* out = block_.Data() + size_t{count_} * kHistoryRecordBytes;
    // Fields at offsets 0, 4, 8 and 12, thirteen bytes in all.
    PutU32(out, record.from);
    PutU32(out + 4, record.to);
    PutU32(out + 8, record.scoreBefore);
    out[12] = record.kind;
    ++count_;
    return true;
}

HistoryRecord HistoryStack::Read(uint32_t index) const {
    // Callers pass an index below count_ <= Room().
    const uint8_t* in = block_.Data() + size_t{index} * kHistoryRecordBytes;
    return {GetU32(in), GetU32(in + 4), GetU32(in + 8), in[12]};
}

std::optional<HistoryRecord> HistoryStack::Pop() {
    if (count_ == 0) return std::nullopt;
    // The count drops before the read, so Read decodes the former top; its bytes stay until a
    // later push overwrites them.
    --count_;
    return Read(count_);
}

std::optional<HistoryRecord> HistoryStack::At(uint32_t index) const {
    if (index >= count_) return std::nullopt;
    return Read(index);
}

std::optional<HistoryRecord> HistoryStack::Peek() const {
    if (count_ == 0) return std::nullopt;
    return Read(count_ - 1);
}

}  // namespace dh
