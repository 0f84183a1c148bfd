// The archive attached behind the program image.
//
// Layout (little-endian; archive offsets count from the header's first byte):
//   header     "vQMF", 3 unexamined bytes, u32 directory offset, u32 directory size   (15 bytes)
//   data       every file's bytes back to back, from offset 15
//   directory  entries of u32 length, u32 data offset, u32 data size, 9 unexamined bytes, name, NUL
//   trailer    "vQMR", u32 distance from the end of the file back to the header    (last 8 bytes)
// Mounting reads only the trailer, the header and the directory; file data is read on demand
// through the virtual file table, whose names point into the directory block kept for the run.
//
// A damaged directory is refused as a whole: the walk checks every entry before it hands out any,
// so a half-mounted archive (some pictures present, others silently missing) cannot happen.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/bytes.h"
#include "platform/file_internal.h"

namespace dh {

using namespace file_detail;

namespace {

constexpr uint32_t kHeaderSize = 15;
constexpr uint32_t kTrailerSize = 8;
constexpr uint32_t kEntryFixedSize = 21;

// What the mounts keep for the whole run: the containers and the directory blocks the names live
// in.
struct MountedArchive {
    FileHandle container;
    MemBlock directory;
};
std::vector<MountedArchive>& Mounted() {
    static std::vector<MountedArchive> mounted;
    return mounted;
}

bool MagicIs(std::span<const uint8_t> bytes, const char* magic) {
    return std::memcmp(bytes.data(), magic, 4) == 0;
}

}  // namespace

bool ArchiveDirectoryWalk(std::span<const uint8_t> directory, uint64_t archiveStart,
                          uint64_t dataEnd, const std::function<void(const ArchiveEntry&)>& visit) {
    // First pass: every entry must be whole and sound.
    size_t at = 0;
    while (at < directory.size()) {
        if (directory.size() - at < kEntryFixedSize + 1) return false;
        const uint32_t length = ReadU32Le(directory, at);
        if (length < kEntryFixedSize + 1 || length > directory.size() - at) return false;
        const uint64_t offset = ReadU32Le(directory, at + 4);
        const uint64_t size = ReadU32Le(directory, at + 8);
        if (offset < kHeaderSize || archiveStart + offset + size > dataEnd) return false;
        const auto name = directory.subspan(at + kEntryFixedSize, length - kEntryFixedSize);
        if (std::memchr(name.data(), 0, name.size()) == nullptr) return false;
        at += length;
    }
    // Second pass: hand them out in directory order.
    for (at = 0; at < directory.size();) {
        const uint32_t length = ReadU32Le(directory, at);
        visit({archiveStart + ReadU32Le(directory, at + 4), ReadU32Le(directory, at + 8),
               reinterpret_cast<const char*>(directory.data() + at + kEntryFixedSize)});
        at += length;
    }
    return true;
}

bool ArchiveMountFile(const char* path) {
    OpenFile file(DiskOpenRaw(path));
    if (!file) return false;
    struct stat info {};
    if (fstat(DiskDescriptor(file.Handle()), &info) != 0) return false;
    const auto length = static_cast<uint64_t>(info.st_size);
    if (length < kHeaderSize + kTrailerSize) return false;

    uint8_t trailer[kTrailerSize];
    if (ContainerReadAt(file.Handle(), length - kTrailerSize, trailer) != kTrailerSize)
        return false;
    if (!MagicIs(trailer, "vQMR")) return false;
    const uint32_t distance = ReadU32Le(trailer, 4);
    if (distance < kHeaderSize + kTrailerSize || distance > length) return false;
    const uint64_t start = length - distance;
    const uint64_t dataEnd = length - kTrailerSize;
    // Positions in the virtual table are 32-bit.
    if (dataEnd > UINT32_MAX) return false;

    uint8_t header[kHeaderSize];
    if (ContainerReadAt(file.Handle(), start, header) != kHeaderSize) return false;
    if (!MagicIs(header, "vQMF")) return false;
    const uint64_t directoryOffset = ReadU32Le(header, 7);
    const uint32_t directorySize = ReadU32Le(header, 11);
    if (directoryOffset < kHeaderSize || start + directoryOffset + directorySize > dataEnd)
        return false;

    MemBlock directory = MemAlloc(directorySize);
    if (!directory) return false;
    if (ContainerReadAt(file.Handle(), start + directoryOffset, directory.Bytes()) != directorySize)
        return false;

    std::vector<ArchiveEntry> entries;
    try {
        if (!ArchiveDirectoryWalk(directory.Bytes(), start, dataEnd,
                                  [&](const ArchiveEntry& entry) { entries.push_back(entry); }))
            return false;
        Mounted().reserve(Mounted().size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each entry goes to the head of the table, so the last file of the directory is found first.
    std::vector<FileHandle> added;
    for (const ArchiveEntry& entry : entries) {
        const auto handle = VirtualFileAdd(file.Handle(), static_cast<uint32_t>(entry.offset),
                                           entry.size, entry.name);
        if (!handle) {
            for (FileHandle undo : added)
                VirtualFileRemove(undo);
            return false;
        }
        try {
            added.push_back(*handle);
        } catch (const std::bad_alloc&) {
            VirtualFileRemove(*handle);
            for (FileHandle undo : added)
                VirtualFileRemove(undo);
            return false;
        }
    }
    // The executable stays open for the rest of the run, and the names stay in their block.
    Mounted().push_back({file.Release(), std::move(directory)});
    return true;
}

bool ArchiveMount() {
    return ArchiveMountFile("/proc/self/exe");
}

void VirtualFileTableReset() {
    VirtualTableClear();
    for (MountedArchive& archive : Mounted())
        FileClose(archive.container);
    Mounted().clear();
}

}  // namespace dh
