/*
 * Reads a byte buffer of length-prefixed, NUL-terminated texts and sorts each text into an inside
 * file or folder, an outside file or folder, or a refusal with its reason. UninstallRecordsRead
 * stops at the first malformed record and keeps the texts before it. The caller then passes each
 * text to UninstallRecordJudge with the outside paths and the installation folder. The helpers are
 * pure string checks, and no state is kept between calls.
 */
#include "utils/uninstall_records.h"

#include <algorithm>

namespace dh {

namespace {

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool HasDotDot(std::string_view text) {
    size_t start = 0;
    // Using "<=" also checks the piece after the last "/", so "a/.." splits into "a" and "..".
    // Setting start to end+1 past the size ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        if (text.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool Listed(const std::vector<std::string>& paths, std::string_view text) {
    return std::find(paths.begin(), paths.end(), text) != paths.end();
}

// An absolute folder "/a/b/" whose components are plain names.
bool PlainAbsoluteFolder(std::string_view text) {
    // A size below 3 rejects "/" and "//", so "/a/" is the shortest folder accepted.
    if (text.size() < 3 || text.front() != '/' || text.back() != '/') return false;
    std::string_view rest = text.substr(1, text.size() - 2);
    for (;;) {
        const size_t cut = rest.find('/');
        const std::string_view component = rest.substr(0, cut);
        if (component.empty() || component == "." || component == "..") return false;
        if (cut == std::string_view::npos) return true;
        rest.remove_prefix(cut + 1);
    }
}

// True when the folder lies above `path` (a proper beginning of it).
bool Above(std::string_view folder, std::string_view path) {
    // The strict size test keeps a folder from counting as above itself. PlainAbsoluteFolder
    // requires the trailing "/", so a match always ends on a component boundary.
    return path.size() > folder.size() && path.starts_with(folder);
}

}  // namespace

UninstallRecordList UninstallRecordsRead(std::span<const uint8_t> bytes) {
    UninstallRecordList list;
    size_t at = 0;
    while (at < bytes.size()) {
        // Example: the bytes {3,'a','b',0} give length 3 and end 4; bytes[3] is 0, so the text is
        // "ab". A length of 0 has no room for the NUL.
        const size_t length = bytes[at];
        const size_t end = at + 1 + length;  // one past the record
        if (length == 0 || end > bytes.size() || bytes[end - 1] != 0) {
            list.whole = false;
            list.damageOffset = at;
            return list;
        }
        // The length counts the terminating NUL, so length-1 leaves the text without it.
        const auto text = bytes.subspan(at + 1, length - 1);
        if (std::find(text.begin(), text.end(), 0) != text.end()) {
            list.whole = false;
            list.damageOffset = at;
            return list;
        }
        list.texts.emplace_back(text.begin(), text.end());
        at = end;
    }
    return list;
}

UninstallRecord UninstallRecordJudge(std::string_view text, const UninstallOutsidePaths& outside,
                                     std::string_view installation) {
    UninstallRecord record;
    if (HasControl(text)) {
        record.refusal = "control character in the record";
        return record;
    }
    if (HasDotDot(text)) {
        record.refusal = "\"..\" in the record";
        return record;
    }
    // Matches against the outside lists are exact; no normalising happens first.
    if (!text.empty() && text.front() == '/') {
        if (Listed(outside.files, text)) {
            record.kind = UninstallRecordKind::OutsideFile;
        } else if (Listed(outside.folders, text)) {
            record.kind = UninstallRecordKind::OutsideFolder;
        } else if (PlainAbsoluteFolder(text) &&
                   (Above(text, installation) ||
                    std::any_of(outside.files.begin(), outside.files.end(),
                                [&](const std::string& path) { return Above(text, path); }) ||
                    std::any_of(outside.folders.begin(), outside.folders.end(),
                                [&](const std::string& path) { return Above(text, path); }))) {
            record.kind = UninstallRecordKind::OutsideFolder;
        } else {
            record.refusal = "outside the installation and not one of its menu entries";
        }
        return record;
    }
    // An empty text is a folder with no components, which is the installation folder itself.
    const bool folder = text.empty() || text.back() == '/';
    std::string_view rest = text;
    if (folder && !rest.empty()) rest.remove_suffix(1);
    while (!rest.empty()) {
        const size_t cut = rest.find('/');
        const std::string_view component = rest.substr(0, cut);
        if (component.empty() || component == ".") {
            record.refusal = "empty or \".\" component in the record";
            // Clearing the components lets a refusal carry none, and kind keeps its Refused
            // default.
            record.components.clear();
            return record;
        }
        record.components.emplace_back(component);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
        if (rest.empty()) {  // "a//" and the like
            record.refusal = "empty component in the record";
            record.components.clear();
            return record;
        }
    }
    record.kind = folder ? UninstallRecordKind::InsideFolder : UninstallRecordKind::InsideFile;
    return record;
}

}  // namespace dh
