// Directory listings: find records of the disk entries matching a pattern, and their sorting.
// Virtual files never appear here; listings see only the disk.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/file_internal.h"
#include "platform/strings.h"

namespace dh {

using namespace file_detail;

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// 100-nanosecond units from 1601-01-01 to 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

uint64_t FileTimeFrom(const timespec& time) {
    if (time.tv_sec < 0) return 0;
    return kFileTimeUnixEpoch + static_cast<uint64_t>(time.tv_sec) * 10000000ull +
           static_cast<uint64_t>(time.tv_nsec) / 100;
}

// Calls `found` for every entry matching the pattern and the mask, until it returns false.
template <typename Found>
void ListPattern(const char* pattern, uint32_t mask, Found&& found) {
    const char* last = pattern;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') last = p + 1;
    }
    if (*last == '\0') return;
    const std::string folderName(pattern, last);
    const std::string folder =
        folderName.empty() ? std::string(".") : DiskPathResolve(folderName.c_str());
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) return;
    while (const dirent* entry = readdir(dir.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strncmp(name, "..", 2) == 0) continue;
        if (!WildcardMatch(last, name)) continue;
        // A name that does not fit the record's 260 bytes is refused, not cut.
        if (std::strlen(name) >= sizeof(FindRecord::name)) continue;
        std::string path = folder;
        if (path.back() != '/') path += '/';
        path += name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) continue;
        uint32_t attributes;
        if (S_ISDIR(info.st_mode)) {
            attributes = kFileAttributeFolder;
        } else if (S_ISREG(info.st_mode)) {
            // Read-only is the file's own mark (no write permission for its owner), not whether
            // this process could write it: root can write everything.
            attributes =
                (info.st_mode & S_IWUSR) != 0 ? kFileAttributeArchive : kFileAttributeReadOnly;
        } else {
            continue;  // devices, pipes and sockets are no files to the game
        }
        // An ordinary file counts as an archive-attribute file.
        const uint32_t low = attributes & 0xFF;
        if (low == kFileAttributeReadOnly || low == kFileAttributeNormal)
            attributes = (attributes & ~0xFFu) | kFileAttributeArchive;
        if ((attributes & mask) == 0) continue;

        FindRecord record{};
        record.attributes = attributes;
        record.creationTime = FileTimeFrom(info.st_ctim);
        record.lastAccessTime = FileTimeFrom(info.st_atim);
        record.lastWriteTime = FileTimeFrom(info.st_mtim);
        record.size = static_cast<uint64_t>(info.st_size);
        std::strcpy(record.name, name);
        if (!found(record)) return;
    }
}

// True when the record at `a` belongs after the one at `b` under the key.
bool BelongsAfter(const FindRecord& a, const FindRecord& b, uint32_t key) {
    switch (key) {
        case kSortNameAscending:
            return FindNameCompare(a.name, b.name) > 0;
        case kSortNameDescending:
            return FindNameCompare(a.name, b.name) < 0;
        case kSortTimeAscending:
            return a.lastWriteTime > b.lastWriteTime;
        case kSortTimeDescending:
            return a.lastWriteTime < b.lastWriteTime;
        case kSortSizeAscending:
            return a.size > b.size;
        case kSortSizeDescending:
            return a.size < b.size;
        default:
            return false;
    }
}

}  // namespace

int FindNameCompare(const char* a, const char* b) {
    constexpr int kSignificant = 160;
    for (int i = 0; i < kSignificant; ++i) {
        const auto ca = static_cast<uint8_t>(AsciiUpper(a[i]));
        const auto cb = static_cast<uint8_t>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

uint32_t DirCount(const char* pattern, uint32_t mask) {
    uint32_t count = 0;
    ListPattern(pattern, mask, [&count](const FindRecord&) {
        ++count;
        return true;
    });
    return count;
}

std::optional<FindListing> DirList(const char* pattern, uint32_t mask, uint32_t sortKey) {
    const uint32_t count = DirCount(pattern, mask);
    if (count == 0 || count > UINT32_MAX / sizeof(FindRecord)) return std::nullopt;
    MemBlock block = MemAllocZeroed(static_cast<uint32_t>(count * sizeof(FindRecord)));
    if (!block) return std::nullopt;
    // The folder may have changed since the count: never more than count records.
    auto* records = reinterpret_cast<FindRecord*>(block.Data());
    uint32_t listed = 0;
    ListPattern(pattern, mask, [&](const FindRecord& record) {
        records[listed++] = record;
        return listed < count;
    });
    if (listed == 0) return std::nullopt;
    FindListing listing(std::move(block), listed);
    if (listed >= 2) DirSort(listing.Records(), sortKey);
    return listing;
}

void DirSort(std::span<FindRecord> records, uint32_t sortKey) {
    // A plain exchange sort: records with equal keys are not exchanged with each other, but may be
    // reordered through exchanges with third records, exactly as the listings have always come out.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        for (size_t j = i + 1; j < records.size(); ++j) {
            if (BelongsAfter(records[i], records[j], sortKey)) std::swap(records[i], records[j]);
        }
    }
}

}  // namespace dh
