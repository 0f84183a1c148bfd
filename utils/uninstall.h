// Removing an installation by its record.
//
// Files go first, in the order the record lists them; then the record file itself (only when every
// file could be dealt with, so that a failed run can be repeated); then the folders, newest first
// and only when they are empty, so that a folder in which the player keeps files of their own
// stays with those files.
//
// Inside the installation every path is walked from the installation folder one component at a
// time, and a component that is a symbolic link is never entered: a link planted in the
// installation cannot carry a removal anywhere else. A link that a file record names is removed
// itself (that touches nothing it points to); a folder record that names a link is left. Outside
// the installation only the installer's own desktop entries (regular files), its menu folder and
// the folders it created above them or above the installation (only when empty) are touched. A
// path that is already gone counts as removed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "utils/uninstall_records.h"

namespace dh {

struct UninstallReport {
    std::vector<std::string> removed;
    std::vector<std::string> left;  // each with the reason after ": "
    bool finished = false;          // every record was removed and the record file was whole
};

// `folder` is the installation folder (absolute); `recordName` the record file's name in it.
UninstallReport UninstallRun(const std::string& folder, const std::string& recordName,
                             std::span<const uint8_t> recordBytes,
                             const UninstallOutsidePaths& outside);

// The outside paths the installer writes for the current user (from the XDG folders).
UninstallOutsidePaths UninstallOutsidePathsGet();

}  // namespace dh
