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
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/memory.h"

namespace dh {

using FileHandle = uint32_t;
inline constexpr FileHandle kNoFile = 0;
inline constexpr uint32_t kFileCreateOpenExisting = 1u << 16;

// Handle of the existing file, read-only and shared; kNoFile when it cannot be opened or is no
// regular file (a folder, a FIFO, a device), which is refused without waiting.
FileHandle FileOpenRead(const char* name);
// Creates every missing folder of the path, then (flag bit 16 clear) deletes any existing disk file
// and creates it new (empty even when the deletion was refused), or (bit 16 set) opens it if it
// exists; kNoFile when refused, and for a name with a drive prefix ("C:\...").
FileHandle FileCreate(const char* name, uint32_t flags);
void FileClose(FileHandle handle);
// Bytes transferred; 0 at the end of the file or on any error.
uint32_t FileRead(FileHandle handle, std::span<uint8_t> destination);
uint32_t FileReadAt(FileHandle handle, uint32_t position, std::span<uint8_t> destination);
// All of `destination` from `position`, or false: a read the file's end cuts short fails, and so
// does a position beyond the 32 bits the file layer reaches (a size worked out from a damaged
// header may point there).
inline bool FileReadExactly(FileHandle handle, uint64_t position, std::span<uint8_t> destination) {
    if (position > UINT32_MAX) return false;
    return FileReadAt(handle, static_cast<uint32_t>(position), destination) == destination.size();
}
uint32_t FileWrite(FileHandle handle, std::span<const uint8_t> source);
// position -1 writes at the current position.
uint32_t FileWriteAt(FileHandle handle, int64_t position, std::span<const uint8_t> source);
// Size in bytes (low 32 bits).
uint32_t FileSize(FileHandle handle);
void FileDelete(const char* name);
// Hands the written bytes of an open disk file to the storage device and waits until it has them,
// so that a rename that follows cannot make a file visible whose data a crash would still lose.
// False when the device reports an error, or for a handle that is no open disk file.
bool FileFlush(FileHandle handle);
// Gives the disk file `from` the name `to`, replacing a file of that name in one step: a reader
// sees either the old file or the new one, never a mixture. Both names are mapped as for an open.
// False when refused (no such file, `to` is a folder, the folder is not writable, another device,
// a name with a drive prefix); nothing changes then.
bool FileRename(const char* from, const char* to);
// Replaces the disk file `name` with `bytes` so that a reader, or a crash at any moment, finds
// either the old file or the new one whole: the bytes go to a temporary file beside it (`name` +
// ".tmp", inside the same folder and device), reach the storage device, and only then take the
// name. False when any step fails; the old file is then as it was and no temporary file is left.
bool FileReplaceAtomic(const char* name, std::span<const uint8_t> bytes);
// The whole file in a new block (Size() is the number of bytes read); an empty block when the file
// cannot be opened or no memory is left.
MemBlock FileLoad(const char* name);

// Moves the position of an open file: from the start, from the current position or from the end.
// The result is the new position; a method other than these three gives 0 and changes nothing.
// A virtual file's position is not limited to its data.
inline constexpr uint32_t kSeekFromStart = 0;
inline constexpr uint32_t kSeekFromCurrent = 1;
inline constexpr uint32_t kSeekFromEnd = 2;
uint32_t FileSeek(FileHandle handle, int64_t distance, uint32_t method);

// The disk path a program name stands for right now: "\" as "/", and each component that does not
// exist as written replaced by the entry of its folder that equals it without regard to ASCII
// case. For callers that must name a file to other programs (a desktop entry), so that they name
// the file the file layer really opens or creates.
std::string FileDiskPath(const char* name);

// Creates, from left to right, the folder named by each prefix of the path that ends before a
// separator ("\" or "/"), beginning after the path's first character. Folders that exist already
// and refusals are ignored; the part after the last separator is not created. A path with a drive
// prefix ("C:\Spiele\x.txt") creates nothing.
void FolderPathCreate(const char* path);

// ---- The virtual file table ----------------------------------------------------------------

inline constexpr FileHandle kVirtualHandleFirst = 0x800000;

// Presents `size` bytes at absolute position `offset` of the open file `container` as a file of
// the given name. The name text stays owned by the caller and must outlive the entry. The result
// is the entry's virtual handle (the smallest free number from 0x800000 up); nothing when no memory
// is left.
std::optional<FileHandle> VirtualFileAdd(FileHandle container, uint32_t offset, uint32_t size,
                                         const char* name);
// Removes the entry holding the handle; false when there is none. The container stays open.
bool VirtualFileRemove(FileHandle handle);
// The number of entries in the table.
uint32_t VirtualFileCount();
// Empties the table and closes the containers the archive mount opened. For tests and tools that
// mount more than once; the program itself keeps its table for the whole run.
void VirtualFileTableReset();

// ---- The attached archive --------------------------------------------------------------------

// One file of an archive directory: absolute position and size of its data in the container, and
// its name (pointing into the directory bytes).
struct ArchiveEntry {
    uint64_t offset;
    uint32_t size;
    const char* name;
};

// Checks every entry of a directory block and then calls `visit` for each in directory order.
// `archiveStart` is the container position of the archive header and `dataEnd` the first container
// position that file data may not reach (the trailer). The whole directory is refused, and nothing
// visited, when any entry is shorter than its fixed part, runs past the block, has no terminator
// inside itself or points outside [archiveStart, dataEnd). Never reads outside `directory`.
bool ArchiveDirectoryWalk(std::span<const uint8_t> directory, uint64_t archiveStart,
                          uint64_t dataEnd, const std::function<void(const ArchiveEntry&)>& visit);

// Mounts the archive attached to the running executable (/proc/self/exe); false when there is
// none or it is damaged, in which case the table stays as it was.
bool ArchiveMount();
// The same for any file that carries an archive at its end.
bool ArchiveMountFile(const char* path);

// ---- Directory listings ------------------------------------------------------------------------

inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeFolder = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeNormal = 0x80;

// One element of a listing. Times are 100-nanosecond units since 1601 (UTC), as the listing format
// has always carried them; the size reads as one 64-bit number.
struct FindRecord {
    uint32_t attributes;
    uint64_t creationTime;
    uint64_t lastAccessTime;
    uint64_t lastWriteTime;
    uint64_t size;
    uint32_t reserved[2];
    char name[260];
    char shortName[14];
};

// A listing: one block of find records back to back, owned by the caller.
class FindListing {
  public:
    FindListing(MemBlock block, uint32_t count) : block_(std::move(block)), count_(count) {}
    uint32_t Count() const { return count_; }
    std::span<FindRecord> Records() {
        return {reinterpret_cast<FindRecord*>(block_.Data()), count_};
    }
    MemBlock& Block() { return block_; }

  private:
    MemBlock block_;
    uint32_t count_;
};

inline constexpr uint32_t kSortNone = 0;
inline constexpr uint32_t kSortNameAscending = 1;
inline constexpr uint32_t kSortNameDescending = 2;
inline constexpr uint32_t kSortTimeAscending = 3;
inline constexpr uint32_t kSortTimeDescending = 4;
inline constexpr uint32_t kSortSizeAscending = 5;
inline constexpr uint32_t kSortSizeDescending = 6;

// Number of disk entries matching the pattern ("*" and "?" in the last component) whose
// attributes share a bit with the mask. Virtual files never appear in listings.
uint32_t DirCount(const char* pattern, uint32_t mask);
// The matching entries as find records, sorted by the key; nothing when none match.
std::optional<FindListing> DirList(const char* pattern, uint32_t mask, uint32_t sortKey);
// Sorts in place by the key (0-6; any other key leaves the order as found).
void DirSort(std::span<FindRecord> records, uint32_t sortKey);
// Name order of listings: at most 160 bytes, ASCII letters without regard to case, a shorter name
// before a longer one that begins with it. Negative, zero or positive.
int FindNameCompare(const char* a, const char* b);

// ---- Copying -----------------------------------------------------------------------------------

// Called with (0, 0, source) before the first byte of each file and after every 64 KiB step.
using FileCopyProgress = std::function<void(uint32_t done, uint32_t total, const char* source)>;

// Receives the name of every file a copy creates, so that an uninstaller can remove it later.
class InstallLogHook {
  public:
    virtual ~InstallLogHook() = default;
    virtual void InstallLogAdd(const char* name) = 0;
};

// Copies one file, or with "*" or "?" in the source name every matching file (attribute mask
// 0x20) from the source folder into the destination folder. False when a single source cannot be
// opened or its destination cannot be created, or when a pattern matches nothing; a failing file
// of a pattern does not stop the others. Paths longer than 255 bytes are refused per file.
bool FileCopy(const char* source, const char* destination, const FileCopyProgress& progress,
              InstallLogHook* log);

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
    // Gives up ownership without closing (for a handle that must stay open for the whole run).
    FileHandle Release() { return std::exchange(handle_, kNoFile); }

  private:
    FileHandle handle_ = kNoFile;
};

}  // namespace dh
