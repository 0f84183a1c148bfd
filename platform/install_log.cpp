/*
 * Builds install-log records and appends them to the log's file. Create upper-cases the base
 * folder once. Add turns each path into a record through InstallLogRecord and writes it, counting
 * records left out for length and writes that fell short. Close drops the file and reports whether
 * any write fell short.
 */
#include "platform/install_log.h"

#include <span>

#include "platform/strings.h"

namespace dh {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

bool StartsWithFolded(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size()) return false;
    for (size_t i = 0; i < upperPrefix.size(); ++i) {
        if (AsciiUpper(text[i]) != upperPrefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> InstallLogRecord(std::string_view baseUpper, std::string_view path) {
    std::string_view rest = path;
    // The prefix is stripped only when the path starts with it. For example, base "/OPT/DH/" and
    // path "/opt/dh/data/" leave "data/", which becomes the length byte 6, the five letters and a
    // NUL.
    if (StartsWithFolded(path, baseUpper)) rest.remove_prefix(baseUpper.size());
    // A text of 254 bytes gives L = 255, the largest value one byte holds.
    if (rest.size() > kInstallLogTextLimit) return std::nullopt;
    std::string record;
    record.reserve(rest.size() + 2);
    record += static_cast<char>(rest.size() + 1);
    record += rest;
    record += '\0';
    return record;
}

std::optional<InstallLog> InstallLog::Create(const char* fileName, std::string_view baseFolder) {
    const FileHandle file = FileCreate(fileName, 0);
    if (file == kNoFile) return std::nullopt;
    return InstallLog(file, Upper(baseFolder));
}

bool InstallLog::Add(std::string_view path) {
    const auto record = InstallLogRecord(baseUpper_, path);
    if (!record) {
        ++skipped_;
        return false;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(record->data()),
                                         record->size());
    if (!file_ || FileWriteAt(file_.Handle(), -1, bytes) != bytes.size()) {
        ++failed_;
        return false;
    }
    return true;
}

bool InstallLog::Close() {
    file_ = OpenFile();
    // Skipped records never make Close return false; only writes that fell short do.
    return failed_ == 0;
}

}  // namespace dh
