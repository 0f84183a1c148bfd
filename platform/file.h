// The file layer: every open, read, seek, size and close of the program passes here.
//
// Files inside the archive attached to the executable and files on disk are reached through the
// same operations and by the same relative names ("System\vQ_GFX.IDX", "CARDS\KA.BMP"). Every open
// consults the virtual file table first (newest entry first; ASCII case folded; the requested name
// may be a beginning of an entry's name); only when no entry matches does the request go to the
// disk, where "\" becomes "/" and a path component that does not exist as written is matched
// without regard to ASCII case. Loaders never know where their bytes come from.
//
// Handles are 32-bit numbers; 0 is no handle. Virtual handles lie from 0x800000 upward and disk
// handles never fall in that range. OpenFile owns a handle and closes it when it goes away.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "platform/memory.h"

namespace dh {

using FileHandle = uint32_t;
inline constexpr FileHandle kNoFile = 0;
inline constexpr uint32_t kFileCreateOpenExisting = 1u << 16;

// Handle of the existing file, read-only and shared; kNoFile when it cannot be opened.
FileHandle FileOpenRead(const char* name);
// Creates every missing folder of the path, then (flag bit 16 clear) deletes any existing disk file
// and creates it new, or (bit 16 set) opens it if it exists; kNoFile when refused.
FileHandle FileCreate(const char* name, uint32_t flags);
void FileClose(FileHandle handle);
// Bytes transferred; 0 at the end of the file or on any error.
uint32_t FileRead(FileHandle handle, std::span<uint8_t> destination);
uint32_t FileReadAt(FileHandle handle, uint32_t position, std::span<uint8_t> destination);
uint32_t FileWrite(FileHandle handle, std::span<const uint8_t> source);
// position -1 writes at the current position.
uint32_t FileWriteAt(FileHandle handle, int64_t position, std::span<const uint8_t> source);
// Size in bytes (low 32 bits).
uint32_t FileSize(FileHandle handle);
void FileDelete(const char* name);
// The whole file in a new block (Size() is the number of bytes read); an empty block when the file
// cannot be opened or no memory is left.
MemBlock FileLoad(const char* name);

// One owner of an open handle.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(FileHandle handle) : handle_(handle) {}
    ~OpenFile() {
        if (handle_ != kNoFile) FileClose(handle_);
    }
    OpenFile(OpenFile&& other) noexcept : handle_(std::exchange(other.handle_, kNoFile)) {}
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            if (handle_ != kNoFile) FileClose(handle_);
            handle_ = std::exchange(other.handle_, kNoFile);
        }
        return *this;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    explicit operator bool() const { return handle_ != kNoFile; }
    FileHandle Handle() const { return handle_; }

private:
    FileHandle handle_ = kNoFile;
};

}  // namespace dh
