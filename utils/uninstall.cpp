/*
 * Removes what an installation record lists and reports each path as removed or left. UninstallRun
 * reads and judges the records, then removes files first: inside the installation through
 * descriptors walked from the installation folder without following symbolic links, outside it by
 * path after an lstat check. Folders are set aside and removed afterwards in reverse record order.
 * The record file goes in between, and only when every file went and the record read whole. A path
 * already gone is reported as removed, and finished reflects whether anything was left, refused or
 * damaged.
 */
#include "utils/uninstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/shell.h"

namespace dh {

namespace {

// Owns a file descriptor and closes it when destroyed; a negative value owns nothing. Moving out
// leaves -1 behind, and move assignment swaps, so the previously held descriptor is closed when
// the moved-from object goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

enum class Outcome : uint8_t { Removed, Gone, Left };

struct Step {
    Outcome outcome;
    std::string reason;
};

Step Failed(const char* what) {
    return {Outcome::Left, std::string(what) + " (" + std::strerror(errno) + ")"};
}

// Opens the folder that holds the last component, never entering a symbolic link. Nothing with
// `step` set when the walk stops.
std::optional<Descriptor> ParentOpen(int base, const std::vector<std::string>& components,
                                     Step& step) {
    // Works on a duplicate of base, so the loop can close descriptors it replaces without closing
    // the caller's base. With one component nothing is opened and the duplicate itself is the
    // parent.
    Descriptor current(fcntl(base, F_DUPFD_CLOEXEC, 0));
    if (current.Get() < 0) {
        step = Failed("cannot open the installation folder");
        return std::nullopt;
    }
    // Opens every component but the last: for a/b/c it opens a, then b inside it, and returns b.
    // O_NOFOLLOW makes a symbolic link fail with ELOOP instead of being entered.
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        Descriptor next(openat(current.Get(), components[i].c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0) {
            // A missing folder on the way means the entry is already gone, which the report counts
            // as removed.
            if (errno == ENOENT) {
                step = {Outcome::Gone, ""};
            } else if (errno == ELOOP || errno == ENOTDIR) {
                step = {Outcome::Left, "a symbolic link or a file stands on the way"};
            } else {
                step = Failed("cannot open a folder on the way");
            }
            return std::nullopt;
        }
        // The swap hands the old folder's descriptor to next, which closes it at the end of this
        // turn.
        current = std::move(next);
    }
    return current;
}

Step InsideFileRemove(int base, const std::vector<std::string>& components) {
    Step step{Outcome::Left, ""};
    auto parent = ParentOpen(base, components, step);
    if (!parent) return step;
    const char* name = components.back().c_str();
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW looks at a symbolic link itself, so a link standing where a file was
    // recorded is unlinked and its target is untouched; a folder is never removed as a file.
    if (fstatat(parent->Get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Step{Outcome::Gone, ""} : Failed("cannot look at it");
    }
    if (S_ISDIR(info.st_mode)) return {Outcome::Left, "a folder where a file was recorded"};
    if (unlinkat(parent->Get(), name, 0) != 0) return Failed("cannot remove it");
    return {Outcome::Removed, ""};
}

// Reads errno, so it must be called right after the failing rmdir or unlinkat. A folder that still
// has entries fails with ENOTEMPTY or EEXIST, and both are taken as "not empty".
Step FolderResult() {
    if (errno == ENOENT) return {Outcome::Gone, ""};
    if (errno == ENOTEMPTY || errno == EEXIST) return {Outcome::Left, "not empty"};
    if (errno == ENOTDIR) return {Outcome::Left, "not a folder"};
    return Failed("cannot remove it");
}

Step InsideFolderRemove(int base, const std::string& folder,
                        const std::vector<std::string>& components) {
    // No components stand for the installation folder itself, which has no parent among the walked
    // descriptors and is removed by its path with rmdir.
    if (components.empty()) {
        if (rmdir(folder.c_str()) != 0) return FolderResult();
        return {Outcome::Removed, ""};
    }
    Step step{Outcome::Left, ""};
    auto parent = ParentOpen(base, components, step);
    if (!parent) return step;
    struct stat info {};
    // A failed fstatat does not stop the removal: unlinkat then reports why, with ENOENT read as
    // gone.
    if (fstatat(parent->Get(), components.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(info.st_mode)) {
        return {Outcome::Left, "not a folder"};
    }
    if (unlinkat(parent->Get(), components.back().c_str(), AT_REMOVEDIR) != 0)
        return FolderResult();
    return {Outcome::Removed, ""};
}

// Outside paths are removed by name; lstat keeps a symbolic link from passing as the file it
// points to, and anything but a regular file is left.
Step OutsideFileRemove(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? Step{Outcome::Gone, ""} : Failed("cannot look at it");
    }
    if (!S_ISREG(info.st_mode)) return {Outcome::Left, "not a regular file"};
    if (unlink(path.c_str()) != 0) return Failed("cannot remove it");
    return {Outcome::Removed, ""};
}

// When lstat fails, rmdir decides the outcome, so a missing folder comes back through FolderResult
// as gone.
Step OutsideFolderRemove(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return {Outcome::Left, "not a folder"};
    if (rmdir(path.c_str()) != 0) return FolderResult();
    return {Outcome::Removed, ""};
}

// Makes folder + name a path: "/opt/dh" becomes "/opt/dh/", and an empty folder becomes "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// Each special folder that resolves adds its entries: the desktop launcher, and under the programs
// menu its two launchers followed by the menu folder itself, which is removed only after the
// files.
UninstallOutsidePaths UninstallOutsidePathsGet() {
    UninstallOutsidePaths paths;
    if (auto desktop = SpecialFolderPath(kFolderKindDesktop, "Deckhaven.desktop"))
        paths.files.push_back(*desktop);
    if (auto menu = SpecialFolderPath(kFolderKindPrograms, "Deckhaven/")) {
        paths.files.push_back(*menu + "Deckhaven.desktop");
        paths.files.push_back(*menu + "UnInstall Deckhaven.desktop");
        paths.folders.push_back(*menu);
    }
    return paths;
}

UninstallReport UninstallRun(const std::string& folderGiven, const std::string& recordName,
                             std::span<const uint8_t> recordBytes,
                             const UninstallOutsidePaths& outside) {
    UninstallReport report;
    const std::string folder = WithSlash(folderGiven);
    const UninstallRecordList list = UninstallRecordsRead(recordBytes);
    // clean starts false for a damaged record, so such a run is never reported finished, though
    // the records read before the damage are still handled.
    bool clean = list.whole;
    if (!list.whole) {
        report.left.push_back(folder + recordName + ": damaged from byte " +
                              std::to_string(list.damageOffset) + " on; later records unread");
    }
    // Every inside path is reached from this descriptor; without it nothing is removed and the
    // report ends here.
    const Descriptor base(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (base.Get() < 0) {
        report.left.push_back(folder + ": cannot open the installation folder");
        return report;
    }

    struct Judged {
        std::string shown;
        UninstallRecord record;
    };
    std::vector<Judged> folders;
    auto note = [&](const std::string& shown, const Step& step) {
        if (step.outcome == Outcome::Left) {
            report.left.push_back(shown + ": " + step.reason);
            clean = false;
        } else {
            report.removed.push_back(shown);
        }
    };

    // Only files and refusals count here. A folder that is left does not keep the record, but a
    // refused or left file does, so the record stays while it still lists something on disk.
    bool filesClean = true;
    for (const std::string& text : list.texts) {
        UninstallRecord record = UninstallRecordJudge(text, outside, folder);
        // Absolute texts are shown as they are; others are shown under the installation folder.
        const bool absolute = !text.empty() && text.front() == '/';
        std::string shown = absolute ? text : folder + text;
        switch (record.kind) {
            case UninstallRecordKind::Refused:
                report.left.push_back(shown + ": refused, " + record.refusal);
                clean = false;
                filesClean = false;
                break;
            case UninstallRecordKind::InsideFile: {
                const Step step = InsideFileRemove(base.Get(), record.components);
                if (step.outcome == Outcome::Left) filesClean = false;
                note(shown, step);
                break;
            }
            case UninstallRecordKind::OutsideFile: {
                const Step step = OutsideFileRemove(text);
                if (step.outcome == Outcome::Left) filesClean = false;
                note(shown, step);
                break;
            }
            case UninstallRecordKind::InsideFolder:
            case UninstallRecordKind::OutsideFolder:
                // Folders wait until every file and the record are gone, since those may be what
                // keeps them from being empty.
                folders.push_back({std::move(shown), std::move(record)});
                break;
        }
    }

    // The record goes only when it has nothing left to tell.
    if (filesClean && list.whole) {
        // A single component makes ParentOpen use the installation folder itself as the parent.
        note(folder + recordName, InsideFileRemove(base.Get(), {recordName}));
    } else {
        report.left.push_back(folder + recordName +
                              ": kept, since not every file could be removed");
    }

    // Reverse record order: when a folder is recorded before the folders inside it, the inner ones
    // go first, so the outer one can be empty by the time its turn comes.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (it->record.kind == UninstallRecordKind::OutsideFolder) {
            note(it->shown, OutsideFolderRemove(it->shown));
        } else {
            note(it->shown, InsideFolderRemove(base.Get(), folder, it->record.components));
        }
    }
    report.finished = clean;
    return report;
}

}  // namespace dh
