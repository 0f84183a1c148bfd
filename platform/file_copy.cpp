// Copying single files and wildcard sets, 64 KiB per step, with a progress callback and an install
// log that remembers what was created.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/file_internal.h"

namespace dh {

using namespace file_detail;

namespace {

constexpr uint32_t kCopyStep = 65536;
// Paths of a wildcard copy are built in areas of 256 bytes; longer paths are refused per file.
constexpr size_t kPathLimit = 255;

// The disk attributes of a source; a virtual source counts as an ordinary file.
uint32_t SourceAttributes(const char* name, mode_t* mode) {
    struct stat info {};
    *mode = 0;
    if (stat(DiskPathResolve(name).c_str(), &info) != 0) return kFileAttributeArchive;
    *mode = info.st_mode;
    return (info.st_mode & S_IWUSR) != 0 ? kFileAttributeArchive : kFileAttributeReadOnly;
}

bool CopyOne(const char* source, const char* destination, const FileCopyProgress& progress,
             InstallLogHook* log) {
    if (progress) progress(0, 0, source);
    OpenFile from(FileOpenRead(source));
    if (!from) return false;
    const uint32_t total = FileSize(from.Handle());
    uint32_t done = 0;
    mode_t mode = 0;
    const uint32_t attributes = SourceAttributes(source, &mode);
    OpenFile to(FileCreate(destination, attributes));
    if (!to) return false;
    // The one attribute Linux needs carried over: a copied program must stay runnable (the
    // installer copies the game itself).
    if (const int descriptor = DiskDescriptor(to.Handle());
        descriptor >= 0 && (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
        struct stat info {};
        if (fstat(descriptor, &info) == 0)
            fchmod(descriptor, (info.st_mode & 07777) | (mode & (S_IXUSR | S_IXGRP | S_IXOTH)));
    }
    if (log != nullptr) log->InstallLogAdd(destination);
    MemBlock buffer = MemAlloc(kCopyStep);
    if (!buffer) return false;
    for (;;) {
        const uint32_t got = FileRead(from.Handle(), buffer.Bytes());
        if (got == 0) break;
        done += got;
        FileWrite(to.Handle(), buffer.Bytes().first(got));
        if (progress) progress(done, total, source);
    }
    return true;
}

}  // namespace

bool FileCopy(const char* source, const char* destination, const FileCopyProgress& progress,
              InstallLogHook* log) {
    if (!HasWildcard(source)) return CopyOne(source, destination, progress, log);

    auto folderOf = [](const char* path) {
        const char* cut = path;
        for (const char* p = path; *p != '\0'; ++p) {
            if (*p == '\\' || *p == '/') cut = p + 1;
        }
        return std::string(path, cut);
    };
    const std::string sourceFolder = folderOf(source);
    const std::string destinationFolder = folderOf(destination);
    auto listing = DirList(source, kFileAttributeArchive, kSortNone);
    if (!listing) return false;
    for (const FindRecord& record : listing->Records()) {
        const std::string from = sourceFolder + record.name;
        const std::string to = destinationFolder + record.name;
        if (from.size() > kPathLimit || to.size() > kPathLimit) continue;
        CopyOne(from.c_str(), to.c_str(), progress, log);
    }
    return true;
}

}  // namespace dh
