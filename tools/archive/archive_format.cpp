/*
 * Builds the attached-archive byte layout from a list of files, and reads it back from the end of
 * a carrying file. ArchiveWrite first sums all sizes so that bad names and oversized totals are
 * rejected before any output is made. It then emits header, concatenated data, directory and
 * trailer in one pass. ArchiveParse works backwards: the trailer's distance locates the header,
 * the header locates the directory, and each entry is bounds-checked against the data region
 * before it is kept. ArchiveEntryBytes does no checking of its own and expects an Archive parsed
 * from the same file.
 */
#include "tools/archive/archive_format.h"

#include "platform/bytes.h"

#include <limits>

namespace dh::archive {
namespace {

// Has no bounds check of its own. Every caller has already ensured that at + magic.size() lies
// inside `in`: the 23-byte minimum protects the trailer, and the 23-byte minimum distance protects
// the header.
bool HasMagic(std::span<const std::uint8_t> in, std::size_t at, std::string_view magic) {
    for (std::size_t i = 0; i < magic.size(); ++i) {
        if (in[at + i] != static_cast<std::uint8_t>(magic[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ArchiveWrite(std::span<const FileData> files) {
    // Every offset and size is stored in 32 bits, so the whole archive must stay at or below 2^32
    // - 1 bytes. The sums are kept in 64 bits so the check itself cannot wrap.
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    // Data starts right after the 15-byte header, so dataEnd is also the directory's offset. For
    // example, two files of 100 and 50 bytes give dataEnd 165.
    std::uint64_t dataEnd = kHeaderSize;
    std::uint64_t dirSize = 0;
    for (const FileData& f : files) {
        if (f.name.empty() || f.name.find('\0') != std::string::npos) return std::nullopt;
        dataEnd += f.bytes.size();
        // Each entry takes 21 fixed bytes plus the name plus one NUL, so names "A" and "BC" give
        // 23 + 24 = 47 directory bytes.
        dirSize += kEntryFixedSize + f.name.size() + 1;
    }
    if (dataEnd + dirSize + kTrailerSize > kLimit) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(dataEnd + dirSize + kTrailerSize));
    for (char c : std::string_view("vQMF"))
        out.push_back(static_cast<std::uint8_t>(c));
    // Magic (4 bytes), three format bytes (3), directory offset (4) and directory size (4) add up
    // to the 15-byte header.
    out.insert(out.end(), {0x01, 0x00, 0x00});
    AppendU32Le(out, static_cast<std::uint32_t>(dataEnd));
    AppendU32Le(out, static_cast<std::uint32_t>(dirSize));
    for (const FileData& f : files)
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());

    // Offsets follow the order in which the data was appended, so each one is a running sum: 15
    // and then 115 in the example above.
    std::uint32_t offset = kHeaderSize;
    for (const FileData& f : files) {
        AppendU32Le(out, static_cast<std::uint32_t>(kEntryFixedSize + f.name.size() + 1));
        AppendU32Le(out, offset);
        AppendU32Le(out, static_cast<std::uint32_t>(f.bytes.size()));
        // Nine zero bytes pad the 12 bytes of length, offset and size out to the 21-byte fixed
        // part.
        out.insert(out.end(), 9, 0);
        out.insert(out.end(), f.name.begin(), f.name.end());
        out.push_back(0);
        offset += static_cast<std::uint32_t>(f.bytes.size());
    }
    // The trailer records the total archive length including the trailer itself, which is the
    // distance from the file's end back to the header. In the example above this is 165 + 47 + 8 =
    // 220.
    const std::uint32_t length = static_cast<std::uint32_t>(out.size() + kTrailerSize);
    for (char c : std::string_view("vQMR"))
        out.push_back(static_cast<std::uint8_t>(c));
    AppendU32Le(out, length);
    return out;
}

std::optional<Archive> ArchiveParse(std::span<const std::uint8_t> file) {
    // The smallest acceptable input is an empty archive, a header directly followed by the
    // trailer: 23 bytes.
    if (file.size() < kHeaderSize + kTrailerSize) return std::nullopt;
    const std::size_t trailer = file.size() - kTrailerSize;
    if (!HasMagic(file, trailer, "vQMR")) return std::nullopt;
    const std::uint32_t distance = ReadU32Le(file, trailer + 4);
    // Bounding distance by file.size() keeps archive.start from underflowing, and the 23-byte
    // minimum guarantees the body holds a full header.
    if (distance < kHeaderSize + kTrailerSize || distance > file.size()) return std::nullopt;
    Archive archive;
    archive.start = file.size() - distance;
    archive.length = distance;
    // The body spans header, data and directory. Every later offset is relative to its first byte,
    // which is archive offset 0.
    const auto body = file.subspan(archive.start, distance - kTrailerSize);
    if (!HasMagic(body, 0, "vQMF")) return std::nullopt;
    // The header fields follow the 4-byte magic and the 3 format bytes; the format bytes are not
    // checked.
    const std::uint32_t dirOffset = ReadU32Le(body, 7);
    const std::uint32_t dirSize = ReadU32Le(body, 11);
    // The directory must start after the header and end inside the body. dirSize is compared with
    // the remaining room rather than added to dirOffset, so no 32-bit sum can wrap.
    if (dirOffset < kHeaderSize || dirOffset > body.size() || dirSize > body.size() - dirOffset) {
        return std::nullopt;
    }
    std::size_t at = dirOffset;
    const std::size_t dirEnd = static_cast<std::size_t>(dirOffset) + dirSize;
    while (at < dirEnd) {
        // At least the fixed part and the terminating NUL must still fit before the directory's
        // end.
        if (dirEnd - at < kEntryFixedSize + 1) return std::nullopt;
        const std::uint32_t entryLength = ReadU32Le(body, at);
        // The declared length must cover the fixed part and the NUL and must not run past the
        // directory. This also makes `at` advance by at least 22 each pass, so the loop ends.
        if (entryLength < kEntryFixedSize + 1 || entryLength > dirEnd - at) return std::nullopt;
        Entry e;
        e.offset = ReadU32Le(body, at + 4);
        e.size = ReadU32Le(body, at + 8);
        // The name runs to the entry's last byte, which must be its one NUL.
        const std::size_t nameAt = at + kEntryFixedSize;
        // For example, an entry length of 26 gives a 4-byte name, with its NUL at byte 25 of the
        // entry.
        const std::size_t nameLength = entryLength - kEntryFixedSize - 1;
        if (body[nameAt + nameLength] != 0) return std::nullopt;
        e.name.assign(reinterpret_cast<const char*>(body.data() + nameAt), nameLength);
        // Applies the same name rule ArchiveWrite enforces (non-empty, no embedded NUL), so
        // writing and parsing agree.
        if (e.name.empty() || e.name.find('\0') != std::string::npos) return std::nullopt;
        // File data must lie wholly between the header and the directory. Comparing size against
        // the room left avoids an overflowing offset + size.
        if (e.offset < kHeaderSize || e.offset > dirOffset || e.size > dirOffset - e.offset) {
            return std::nullopt;
        }
        archive.entries.push_back(std::move(e));
        at += entryLength;
    }
    return archive;
}

std::span<const std::uint8_t> ArchiveEntryBytes(std::span<const std::uint8_t> file,
                                                const Archive& archive, const Entry& entry) {
    // Stays inside `file` only because ArchiveParse bounded offset + size by the directory offset,
    // and that offset lies inside the archive.
    return file.subspan(archive.start + entry.offset, entry.size);
}

bool ArchiveNameSafe(std::string_view name) {
    // Rejects names that start with either separator, which would be absolute.
    if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
    // A colon as the second character is treated as a drive prefix and rejected.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    // The loop still runs once when start equals name.size(). A trailing separator therefore
    // yields an empty last component: for "a/", the second component is empty and the name is
    // rejected.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace dh::archive
