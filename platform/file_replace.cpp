/*
 * Writes the bytes to a ".tmp" sibling, flushes it, then renames it over the name; on any failure
 * the temporary is deleted and the old file stays.
 */
#include <string>

#include "platform/file.h"

namespace dh {

bool FileReplaceAtomic(const char* name, std::span<const uint8_t> bytes) {
    const std::string temporary = std::string(name) + ".tmp";
    bool written = false;
    {
        OpenFile file(FileCreate(temporary.c_str(), 0));
        // A short write or a failed flush counts as failure, so the rename never installs a
        // partial file.
        written =
            file && FileWrite(file.Handle(), bytes) == bytes.size() && FileFlush(file.Handle());
    }
    if (written && FileRename(temporary.c_str(), name)) return true;
    FileDelete(temporary.c_str());
    return false;
}

}  // namespace dh
