// Reading the install log "uninstall.dat" and judging each of its records before anything is
// removed.
//
// The file is outside input: the installer wrote it, but anyone who can write the installation
// folder can change it, and the uninstaller deletes what it names. So the reader checks every
// record (a length byte L >= 1, then L bytes: a text without NUL and one NUL) and stops at the
// first that breaks that form; the records before it still count, and the caller learns that the
// file was damaged. Then each text is judged on its own:
//
//   - relative ("CARDS/x.shc", "CARDS/", "" for the installation folder itself): inside the
//     installation; accepted when every component is a plain name (no "..", no ".", no empty
//     component in the middle) and no control character occurs;
//   - absolute: accepted only when it is exactly one of the paths the installer writes outside
//     the installation (its desktop entries and its menu folder), as the caller computes them
//     for this user, or a folder (with its "/", plain components only) that lies above one of
//     them or above the installation folder: the installer records the folders it had to create
//     on the way to its destination, its desktop and its applications folder, and the
//     uninstaller removes a folder only when it is empty;
//   - anything else is refused and removes nothing.
//
// A text that ends with "/" (or is empty) names a folder, any other a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

struct UninstallRecordList {
    std::vector<std::string> texts;
    bool whole = true;        // false when a record broke the form; `texts` holds those before it
    size_t damageOffset = 0;  // where the broken record starts
};
UninstallRecordList UninstallRecordsRead(std::span<const uint8_t> bytes);

// The paths outside the installation that the installer may have written.
struct UninstallOutsidePaths {
    std::vector<std::string> files;    // desktop entries
    std::vector<std::string> folders;  // the menu folder, with its trailing "/"
};

enum class UninstallRecordKind : uint8_t {
    InsideFile,
    InsideFolder,
    OutsideFile,
    OutsideFolder,
    Refused,
};

struct UninstallRecord {
    UninstallRecordKind kind = UninstallRecordKind::Refused;
    // Inside records: the components below the installation folder (empty for the folder itself).
    std::vector<std::string> components;
    const char* refusal = "";  // why a refused record was refused
};
// `installation` is the installation folder (absolute, with its "/"), or empty when the record
// is judged without one.
UninstallRecord UninstallRecordJudge(std::string_view text, const UninstallOutsidePaths& outside,
                                     std::string_view installation = {});

}  // namespace dh
