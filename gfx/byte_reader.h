// Byte sources for the image decoders.
//
// Every decoder reads through a ByteReader, so the same code decodes a file (FileByteReader: a
// 64 KiB buffer refilled from the file layer as the decoder moves on) and a block of memory
// (MemoryByteReader: tests, fuzzers, files already loaded whole). Reads past the end do not
// fail loudly: they deliver what there was and set the reader's end flag, and the decoder checks
// Ok() once after each step instead of after every byte. Positions are absolute offsets in the
// source, so a decoder can jump to an offset it read from a header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/file.h"
#include "platform/memory.h"

namespace dh {

class ByteReader {
  public:
    virtual ~ByteReader() = default;

    uint32_t Size() const { return size_; }
    uint32_t Position() const { return bufferStart_ + static_cast<uint32_t>(at_); }
    uint32_t Remaining() const { return Position() <= size_ ? size_ - Position() : 0; }
    // False once a read or seek went past the end.
    bool Ok() const { return ok_; }

    // Moves to an absolute position; past the end sets the end flag.
    bool Seek(uint32_t position);
    bool Skip(uint32_t count) {
        return Seek(
            static_cast<uint32_t>(std::min<uint64_t>(UINT32_MAX, uint64_t{Position()} + count)));
    }

    uint8_t U8() {
        if (at_ < end_) return buffer_[at_++];
        return Refill() ? buffer_[at_++] : 0;
    }
    uint16_t U16() {
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | U8() << 8);
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | static_cast<uint32_t>(U16()) << 16;
    }
    // Fills `out` completely or sets the end flag (what could be read is in `out`).
    bool Read(std::span<uint8_t> out);

  protected:
    // Makes buffer_[at_] the byte at Position(); false (and the end flag) at the end.
    virtual bool Load(uint32_t position) = 0;
    bool Refill();

    const uint8_t* buffer_ = nullptr;
    size_t at_ = 0, end_ = 0;
    uint32_t bufferStart_ = 0;
    uint32_t size_ = 0;
    bool ok_ = true;
};

// Reads a span of memory that outlives the reader, or a block the reader owns.
class MemoryByteReader final : public ByteReader {
  public:
    explicit MemoryByteReader(std::span<const uint8_t> bytes);
    explicit MemoryByteReader(MemBlock owned);

  protected:
    bool Load(uint32_t position) override;

  private:
    MemBlock owned_;
};

// Reads an open file through a 64 KiB buffer.
class FileByteReader final : public ByteReader {
  public:
    static constexpr uint32_t kBufferSize = 65536;
    explicit FileByteReader(OpenFile file);

  protected:
    bool Load(uint32_t position) override;

  private:
    OpenFile file_;
    MemBlock buffer_block_;
};

}  // namespace dh
