// The file layer's public operations and the disk handle table.
//
// Every operation asks the virtual file table first; only names and handles it does not know reach
// the disk. Disk handles are small numbers (1 to kDiskHandleCount) mapped onto POSIX descriptors,
// so they can never be mistaken for virtual handles, which start at 0x800000.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/file_internal.h"

namespace dh {

using namespace file_detail;

namespace {

constexpr uint32_t kDiskHandleCount = 1024;
std::array<int, kDiskHandleCount> descriptors = [] {
    std::array<int, kDiskHandleCount> all{};
    all.fill(-1);
    return all;
}();

FileHandle DiskHandleTake(int descriptor) {
    for (uint32_t i = 0; i < kDiskHandleCount; ++i) {
        if (descriptors[i] < 0) {
            descriptors[i] = descriptor;
            return i + 1;
        }
    }
    close(descriptor);
    return kNoFile;
}

// Opens and checks that the result is a regular file: a folder opens fine under POSIX but is no
// file to read, and a FIFO or a device named like a picture would block the first read (or the
// open itself) for ever. The open is non-blocking so that nothing waits before the check; a regular
// file then gets its ordinary blocking mode back.
FileHandle DiskOpenChecked(const char* path, int flags) {
    int descriptor;
    do {
        descriptor = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return kNoFile;
    struct stat info {};
    const int mode = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || mode < 0 ||
        fcntl(descriptor, F_SETFL, mode & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return kNoFile;
    }
    return DiskHandleTake(descriptor);
}

// "C:\Spiele\x.txt" names a drive of another platform; here it would become a folder "C:" in the
// working folder.
bool DrivePrefixHas(const char* name) {
    const char c = name[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':';
}

uint32_t TransferCount(size_t size) {
    // Every count is a 32-bit number; a larger span transfers its first 4 GiB - 1 bytes.
    return size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(size);
}

uint32_t DiskRead(int descriptor, std::span<uint8_t> destination) {
    const uint32_t want = TransferCount(destination.size());
    uint32_t done = 0;
    while (done < want) {
        const ssize_t got = read(descriptor, destination.data() + done, want - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t DiskWrite(int descriptor, std::span<const uint8_t> source) {
    const uint32_t want = TransferCount(source.size());
    uint32_t done = 0;
    while (done < want) {
        const ssize_t put = write(descriptor, source.data() + done, want - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<uint32_t>(put);
    }
    return done;
}

}  // namespace

namespace file_detail {

FileHandle DiskOpenRaw(const char* path) {
    return DiskOpenChecked(path, O_RDONLY);
}

int DiskDescriptor(FileHandle handle) {
    if (handle == kNoFile || handle > kDiskHandleCount) return -1;
    return descriptors[handle - 1];
}

uint32_t ContainerReadAt(FileHandle container, uint64_t position, std::span<uint8_t> destination,
                         int depth) {
    if (VirtualHolds(container))
        return VirtualReadAtInside(container, position, destination, depth);
    const int descriptor = DiskDescriptor(container);
    if (descriptor < 0) return 0;
    const uint32_t want = TransferCount(destination.size());
    uint32_t done = 0;
    while (done < want) {
        const ssize_t got = pread(descriptor, destination.data() + done, want - done,
                                  static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

}  // namespace file_detail

FileHandle FileOpenRead(const char* name) {
    if (auto handle = VirtualOpen(name)) return *handle;
    return DiskOpenChecked(DiskPathResolve(name).c_str(), O_RDONLY);
}

FileHandle FileCreate(const char* name, uint32_t flags) {
    if (DrivePrefixHas(name)) return kNoFile;
    FolderPathCreate(name);
    const std::string path = DiskPathResolve(name);
    const bool fresh = (flags & kFileCreateOpenExisting) == 0;
    if (fresh) unlink(path.c_str());
    // The deletion above happens before the virtual match, as it always has: a settings file that
    // shadows nothing is recreated, and one that an archive entry shadows is still removed.
    if (auto handle = VirtualOpen(name)) return *handle;
    // The deletion may fail where the folder is not writable but the file is: truncating keeps the
    // old file's tail from surviving behind the new bytes.
    return DiskOpenChecked(path.c_str(), O_RDWR | O_CREAT | (fresh ? O_TRUNC : 0));
}

void FileClose(FileHandle handle) {
    if (VirtualHolds(handle)) {
        VirtualClose(handle);
        return;
    }
    const int descriptor = DiskDescriptor(handle);
    if (descriptor < 0) return;
    close(descriptor);
    descriptors[handle - 1] = -1;
}

uint32_t FileRead(FileHandle handle, std::span<uint8_t> destination) {
    if (VirtualHolds(handle)) return VirtualRead(handle, destination);
    const int descriptor = DiskDescriptor(handle);
    return descriptor < 0 ? 0 : DiskRead(descriptor, destination);
}

uint32_t FileSeek(FileHandle handle, int64_t distance, uint32_t method) {
    if (VirtualHolds(handle)) return VirtualSeek(handle, distance, method);
    const int descriptor = DiskDescriptor(handle);
    if (descriptor < 0) return 0;
    int whence;
    switch (method) {
        case kSeekFromStart:
            whence = SEEK_SET;
            break;
        case kSeekFromCurrent:
            whence = SEEK_CUR;
            break;
        case kSeekFromEnd:
            whence = SEEK_END;
            break;
        default:
            return 0;
    }
    const off_t result = lseek(descriptor, static_cast<off_t>(distance), whence);
    return result < 0 ? 0 : static_cast<uint32_t>(result);
}

uint32_t FileReadAt(FileHandle handle, uint32_t position, std::span<uint8_t> destination) {
    FileSeek(handle, position, kSeekFromStart);
    return FileRead(handle, destination);
}

uint32_t FileWrite(FileHandle handle, std::span<const uint8_t> source) {
    // Writes are never redirected: a virtual file is read-only.
    if (VirtualHolds(handle)) return 0;
    const int descriptor = DiskDescriptor(handle);
    return descriptor < 0 ? 0 : DiskWrite(descriptor, source);
}

uint32_t FileWriteAt(FileHandle handle, int64_t position, std::span<const uint8_t> source) {
    if (position != -1) FileSeek(handle, position, kSeekFromStart);
    return FileWrite(handle, source);
}

uint32_t FileSize(FileHandle handle) {
    if (VirtualHolds(handle)) return VirtualSize(handle);
    const int descriptor = DiskDescriptor(handle);
    struct stat info {};
    if (descriptor < 0 || fstat(descriptor, &info) != 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(info.st_size));
}

std::string FileDiskPath(const char* name) {
    return DiskPathResolve(name);
}

void FileDelete(const char* name) {
    unlink(DiskPathResolve(name).c_str());
}

bool FileFlush(FileHandle handle) {
    if (VirtualHolds(handle)) return false;
    const int descriptor = DiskDescriptor(handle);
    if (descriptor < 0) return false;
    int result;
    do {
        result = fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool FileRename(const char* from, const char* to) {
    if (DrivePrefixHas(from) || DrivePrefixHas(to)) return false;
    return std::rename(DiskPathResolve(from).c_str(), DiskPathResolve(to).c_str()) == 0;
}

void FolderPathCreate(const char* path) {
    if (path[0] == '\0' || DrivePrefixHas(path)) return;
    // Each prefix ending before a separator, from the second character on; the case-insensitive
    // mapping finds folders that exist in another case, so none is created twice.
    std::string prefix(1, path[0]);
    for (const char* p = path + 1; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') mkdir(DiskPathResolve(prefix.c_str()).c_str(), 0777);
        prefix += *p;
    }
}

MemBlock FileLoad(const char* name) {
    OpenFile file(FileOpenRead(name));
    if (!file) return {};
    MemBlock block = MemAlloc(FileSize(file.Handle()));
    if (!block) return {};
    const uint32_t got = FileRead(file.Handle(), block.Bytes());
    if (got != block.Size()) return {};  // the file shrank under us: no half-filled block
    return block;
}

}  // namespace dh
