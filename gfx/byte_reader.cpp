/*
 * ByteReader keeps a window buffer_[0..end_) that starts at absolute offset bufferStart_, with at_
 * the cursor inside it, so Position is bufferStart_ + at_. Subclasses move the window in Load. The
 * memory reader's window is the whole source from offset 0; the file reader reads up to 64 KiB
 * from the requested position. Seek stays inside the current window when it can, and Refill loads
 * a new window once the current one is used up.
 */
#include "gfx/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dh {

bool ByteReader::Seek(uint32_t position) {
    if (position > size_) {
        ok_ = false;
        at_ = end_;
        return false;
    }
    // Landing exactly on the window's end is allowed; the next read then goes to Refill.
    if (position >= bufferStart_ && position - bufferStart_ <= end_) {
        at_ = position - bufferStart_;
        return true;
    }
    return Load(position);
}

bool ByteReader::Refill() {
    const uint32_t position = Position();
    // A Load at the very end delivers zero bytes and still succeeds, so at_ >= end_ is what
    // catches that case.
    if (position >= size_ || !Load(position) || at_ >= end_) {
        ok_ = false;
        return false;
    }
    return true;
}

bool ByteReader::Read(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        if (at_ >= end_ && !Refill()) {
            // The unread tail is zeroed, so a short read never leaves earlier contents in `out`.
            std::fill(out.begin() + static_cast<ptrdiff_t>(done), out.end(), uint8_t{0});
            return false;
        }
        const size_t n = std::min(out.size() - done, end_ - at_);
        std::memcpy(out.data() + done, buffer_ + at_, n);
        at_ += n;
        done += n;
    }
    return true;
}

MemoryByteReader::MemoryByteReader(std::span<const uint8_t> bytes) {
    buffer_ = bytes.data();
    // Positions are 32-bit, so a larger span is read only up to UINT32_MAX bytes.
    size_ = static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX));
    end_ = size_;
}

MemoryByteReader::MemoryByteReader(MemBlock owned) : owned_(std::move(owned)) {
    buffer_ = owned_.Data();
    size_ = owned_.Size();
    end_ = size_;
}

bool MemoryByteReader::Load(uint32_t position) {
    // The whole source is the buffer: only a position inside it can be reached.
    if (position > size_) return false;
    at_ = position;
    return true;
}

FileByteReader::FileByteReader(OpenFile file)
    : file_(std::move(file)), buffer_block_(MemAlloc(kBufferSize)) {
    // On failure size_ stays 0 and ok_ is false, so every read returns 0 bytes.
    if (!file_ || !buffer_block_) {
        ok_ = false;
        return;
    }
    size_ = FileSize(file_.Handle());
    buffer_ = buffer_block_.Data();
}

bool FileByteReader::Load(uint32_t position) {
    if (!buffer_block_ || position > size_) return false;
    // Near the end of the file the read is shortened to what is left. A short read still sets the
    // window to the bytes that were read, but reports false.
    const uint32_t want = std::min(kBufferSize, size_ - position);
    const uint32_t got =
        want == 0 ? 0 : FileReadAt(file_.Handle(), position, {buffer_block_.Data(), want});
    bufferStart_ = position;
    at_ = 0;
    end_ = got;
    return got == want;
}

}  // namespace dh
