// The virtual file table: named regions of open files that every open consults before the disk.
//
// Entries are kept oldest first in a vector and searched from the back, which is the newest-first
// order of the table. The archive adds about 150 entries once; the game adds and removes a few at
// run time, so a linear search is all it needs.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/file_internal.h"
#include "platform/strings.h"

namespace dh {

using namespace file_detail;

namespace {

struct VirtualEntry {
    FileHandle container;
    uint32_t offset;
    uint32_t size;
    const char* name;
    FileHandle handle;
    uint32_t position;
    bool open;
};

std::vector<VirtualEntry>& Table() {
    static std::vector<VirtualEntry> table;
    return table;
}

VirtualEntry* EntryFind(FileHandle handle) {
    if (handle < kVirtualHandleFirst) return nullptr;
    for (VirtualEntry& entry : Table()) {
        if (entry.handle == handle) return &entry;
    }
    return nullptr;
}

// The requested name matches when each of its bytes equals the entry's byte at the same place,
// ASCII letters folded; the entry's name may go on beyond it.
bool NameMatches(const char* requested, const char* entryName) {
    for (; *requested != '\0'; ++requested, ++entryName) {
        if (*entryName == '\0' || AsciiUpper(*requested) != AsciiUpper(*entryName)) return false;
    }
    return true;
}

// Nested containers (an entry inside a file that is itself virtual) are followed this deep at most,
// so that a loop of entries cannot recurse without end.
constexpr int kContainerDepthLimit = 8;

}  // namespace

namespace file_detail {

bool VirtualHolds(FileHandle handle) {
    return EntryFind(handle) != nullptr;
}

std::optional<FileHandle> VirtualOpen(const char* name) {
    auto& table = Table();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (NameMatches(name, it->name)) {
            it->open = true;
            it->position = 0;
            return it->handle;
        }
    }
    return std::nullopt;
}

uint32_t VirtualRead(FileHandle handle, std::span<uint8_t> destination) {
    VirtualEntry* entry = EntryFind(handle);
    if (entry == nullptr || entry->position >= entry->size) return 0;
    const uint32_t left = entry->size - entry->position;
    const uint32_t count =
        destination.size() < left ? static_cast<uint32_t>(destination.size()) : left;
    const uint32_t from = entry->position;
    entry->position += count;
    return ContainerReadAt(entry->container, uint64_t{entry->offset} + from,
                           destination.first(count), 1);
}

uint32_t VirtualReadAtInside(FileHandle handle, uint64_t position, std::span<uint8_t> destination,
                             int depth) {
    VirtualEntry* entry = EntryFind(handle);
    if (entry == nullptr || depth >= kContainerDepthLimit || position >= entry->size) return 0;
    const uint64_t left = entry->size - position;
    const size_t count = destination.size() < left ? destination.size() : left;
    return ContainerReadAt(entry->container, entry->offset + position, destination.first(count),
                           depth + 1);
}

uint32_t VirtualSeek(FileHandle handle, int64_t distance, uint32_t method) {
    VirtualEntry* entry = EntryFind(handle);
    if (entry == nullptr) return 0;
    // Positions are 32-bit and wrap like the platform's own seek arithmetic did.
    const auto moved = static_cast<uint32_t>(distance);
    switch (method) {
        case kSeekFromStart:
            entry->position = moved;
            break;
        case kSeekFromCurrent:
            entry->position += moved;
            break;
        case kSeekFromEnd:
            entry->position = entry->size + moved;
            break;
        default:
            return 0;
    }
    return entry->position;
}

uint32_t VirtualSize(FileHandle handle) {
    const VirtualEntry* entry = EntryFind(handle);
    return entry == nullptr ? 0 : entry->size;
}

void VirtualClose(FileHandle handle) {
    if (VirtualEntry* entry = EntryFind(handle)) entry->open = false;
}

}  // namespace file_detail

std::optional<FileHandle> VirtualFileAdd(FileHandle container, uint32_t offset, uint32_t size,
                                         const char* name) {
    auto& table = Table();
    try {
        // The smallest free number. While no entry was removed the numbers in use are exactly
        // 0x800000 up to the highest one, and the next is the one behind it; otherwise sort the
        // numbers in use and take the first gap.
        FileHandle highest = kVirtualHandleFirst - 1;
        for (const VirtualEntry& entry : table)
            highest = std::max(highest, entry.handle);
        FileHandle handle = highest + 1;
        if (highest - kVirtualHandleFirst + 1 != table.size()) {
            std::vector<FileHandle> used;
            used.reserve(table.size());
            for (const VirtualEntry& entry : table)
                used.push_back(entry.handle);
            std::sort(used.begin(), used.end());
            handle = kVirtualHandleFirst;
            for (FileHandle taken : used) {
                if (taken != handle) break;
                ++handle;
            }
        }
        table.push_back({container, offset, size, name, handle, 0, false});
        return handle;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // no memory for the entry: the table is unchanged
    }
}

bool VirtualFileRemove(FileHandle handle) {
    auto& table = Table();
    const auto it = std::find_if(table.begin(), table.end(), [handle](const VirtualEntry& entry) {
        return entry.handle == handle;
    });
    if (it == table.end()) return false;
    table.erase(it);
    return true;
}

uint32_t VirtualFileCount() {
    return static_cast<uint32_t>(Table().size());
}

namespace file_detail {
void VirtualTableClear() {
    Table().clear();
}
}  // namespace file_detail

}  // namespace dh
