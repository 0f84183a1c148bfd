// The install log: the record of everything an installation created, read later by the
// uninstaller (a separate program), so its bytes are fixed.
//
// The file is a run of records and nothing else, no header and no count. One record is a length
// byte L, then L bytes: the text and one NUL (so L is the text's length + 1). The text is a path.
// When it begins with the log's base folder (the installation folder, compared without regard to
// the case of ASCII letters) the base is left out, so files inside the installation are stored
// relative to it and the folder itself is stored as the empty text, the bytes 01 00. Any other
// path (a desktop entry, the menu folder) is stored whole. Folders end with "/"; the uninstaller
// tells them from files by that.
//
// One length byte holds texts of up to 254 bytes. A longer text is left out, not cut or wrapped:
// a cut path would name some other file, and a wrong length byte would turn every record after it
// into garbage. Add reports the omission and the log counts it, so the installer can say that the
// uninstaller will leave that file behind. The installer's own paths never come near the limit (a
// destination of at most 100 characters and short names).
//
// Records go to the end of the file in the order they are added; the log owns its file from
// Create to Close (or to its destruction).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace dh {

inline constexpr size_t kInstallLogTextLimit = 254;

class InstallLog final : public InstallLogHook {
  public:
    // Creates the file new (an old one is replaced); nothing when it cannot be created.
    static std::optional<InstallLog> Create(const char* fileName, std::string_view baseFolder);

    InstallLog(InstallLog&&) noexcept = default;
    InstallLog& operator=(InstallLog&&) noexcept = default;

    // Appends one record. False when the text was left out because it does not fit one length
    // byte, or when the file took fewer bytes than the record has.
    bool Add(std::string_view path);
    // The hook FileCopy and ShortcutCreate call for every file they create.
    void InstallLogAdd(const char* name) override { Add(name); }

    // Records left out because they were too long.
    uint32_t SkippedCount() const { return skipped_; }
    // Records the file did not take whole (a full disk).
    uint32_t FailedCount() const { return failed_; }

    // Closes the file; true when every record was written whole.
    bool Close();

  private:
    InstallLog(FileHandle file, std::string baseUpper)
        : file_(file), baseUpper_(std::move(baseUpper)) {}

    OpenFile file_;
    std::string baseUpper_;
    uint32_t skipped_ = 0;
    uint32_t failed_ = 0;
};

// The installer's names for the three steps.
inline std::optional<InstallLog> InstallLogCreate(const char* fileName,
                                                  std::string_view baseFolder) {
    return InstallLog::Create(fileName, baseFolder);
}
inline bool InstallLogAdd(InstallLog& log, std::string_view path) {
    return log.Add(path);
}
inline bool InstallLogClose(InstallLog& log) {
    return log.Close();
}

// The bytes of one record for `path` under the base folder (given in upper case); nothing when the
// text does not fit one length byte.
std::optional<std::string> InstallLogRecord(std::string_view baseUpper, std::string_view path);

}  // namespace dh
