// Shared between the units of the file layer: the disk handle table, the disk name mapping and
// the virtual file table. Nothing outside platform/file*.cpp includes this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file.h"

namespace dh::file_detail {

// ---- Disk names (file_names.cpp) ----

// The disk path for a program name: "\" becomes "/", and each component that does not exist as
// written is replaced by an entry of its folder that equals it without regard to ASCII case. A
// component found neither way stays as written (so that a file can be created under that name).
std::string DiskPathResolve(const char* name);
// True when `name` matches `pattern` ("*" any run, "?" any one byte), ASCII case folded. "*.*"
// matches every name, with or without a dot.
bool WildcardMatch(const char* pattern, const char* name);
bool HasWildcard(const char* text);

// ---- Disk handles (file_disk.cpp) ----

// Opens a disk path as it stands (no name mapping); kNoFile when refused or not a regular file.
FileHandle DiskOpenRaw(const char* path);
// The descriptor behind a disk handle, or -1.
int DiskDescriptor(FileHandle handle);
// Reads from an absolute position without moving any position; through nested virtual containers
// as well. Returns the bytes read.
uint32_t ContainerReadAt(FileHandle container, uint64_t position, std::span<uint8_t> destination,
                         int depth = 0);

// ---- Virtual table (file_virtual.cpp) ----

bool VirtualHolds(FileHandle handle);
// The matching entry's handle, opened with its position at 0.
std::optional<FileHandle> VirtualOpen(const char* name);
uint32_t VirtualRead(FileHandle handle, std::span<uint8_t> destination);
uint32_t VirtualSeek(FileHandle handle, int64_t distance, uint32_t method);
uint32_t VirtualSize(FileHandle handle);
void VirtualClose(FileHandle handle);
// Reads the entry's data at a position inside it, without touching the entry's position.
uint32_t VirtualReadAtInside(FileHandle handle, uint64_t position, std::span<uint8_t> destination,
                             int depth);
// Drops every entry (VirtualFileTableReset closes the archive containers around it).
void VirtualTableClear();

}  // namespace dh::file_detail
