// The attached archive: how Deckhaven's default files ride behind its executable.
//
// The program carries its pictures, fonts, cursors and toolkit settings in an archive appended to
// its own executable file. The layout is chosen so that a reader needs only three small reads: the
// 8-byte trailer at the very end ("vQMR" and the distance back to the archive's start), the 15-byte
// header there ("vQMF", three format bytes 01 00 00, the directory's offset and size), and the
// directory itself. File data lies back to back from archive offset 15, in directory order, and
// every directory entry is 21 bytes of fixed fields (entry length, data offset, data size, nine
// zero bytes) followed by the name and one NUL. Numbers are little-endian.
//
// This unit writes that layout byte-exact and parses it back with every length checked, so the
// packer, the player tool `deckhaven-archive` and the build's check test share one reading of the
// format. Parsing never trusts a field: an offset or size that runs outside the data, an entry
// length that does not match its name, or a missing terminator makes the parse fail cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh::archive {

inline constexpr std::size_t kHeaderSize = 15;
inline constexpr std::size_t kTrailerSize = 8;
inline constexpr std::size_t kEntryFixedSize = 21;

// One file going into an archive: its stored name (backslash separators, mixed case) and bytes.
struct FileData {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One directory entry as parsed: offsets are archive offsets (from the header's first byte).
struct Entry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A parsed archive: where it starts inside the carrying file, and its entries in directory order.
struct Archive {
    std::size_t start = 0;   // position of the header inside the carrying file
    std::size_t length = 0;  // from the header to the end of the trailer
    std::vector<Entry> entries;
};

// Writes header, data, directory and trailer. Fails (nullopt) for an empty or NUL-holding name or
// when the archive would not fit the format's 32-bit fields.
std::optional<std::vector<std::uint8_t>> ArchiveWrite(std::span<const FileData> files);

// Finds and parses the archive at the end of `file` (an executable with an archive appended, or a
// bare archive). Fails when there is no trailer, no header, or any field is out of range.
std::optional<Archive> ArchiveParse(std::span<const std::uint8_t> file);

// The bytes of one entry inside `file` (which must be the file the archive was parsed from).
std::span<const std::uint8_t> ArchiveEntryBytes(std::span<const std::uint8_t> file,
                                                const Archive& archive, const Entry& entry);

// True when a stored name can be written below a target folder without leaving it: relative, no
// empty, "." or ".." component (either separator counts), no drive prefix, no control characters.
bool ArchiveNameSafe(std::string_view name);

}  // namespace dh::archive
