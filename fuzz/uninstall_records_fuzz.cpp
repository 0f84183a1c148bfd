// The uninstaller's record reader and judge on arbitrary bytes: the reader never reads past the
// input and keeps only records of the proper form; no accepted inside record carries a "..", "."
// or empty component, and no absolute record is accepted unless it is one of the listed paths or a
// folder of plain components above one of them or above the installation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "utils/uninstall_records.h"

namespace {

// A folder with its "/" whose components are plain names, lying above `path`.
bool PlainFolderAbove(const std::string& folder, const std::string& path) {
    if (folder.size() < 3 || folder.front() != '/' || folder.back() != '/') return false;
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    size_t start = 1;
    while (start < folder.size()) {
        const size_t end = folder.find('/', start);
        const std::string component = folder.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dh::UninstallOutsidePaths outside{{"/h/Desktop/Deckhaven.desktop"},
                                            {"/h/apps/Deckhaven/"}};
    const std::string installation = "/h/games/Deckhaven/";
    const auto list = dh::UninstallRecordsRead(std::span<const uint8_t>(data, size));
    size_t consumed = 0;
    for (const std::string& text : list.texts)
        consumed += text.size() + 2;
    if (list.whole ? consumed != size : consumed != list.damageOffset) std::abort();
    for (const std::string& text : list.texts) {
        const auto record = dh::UninstallRecordJudge(text, outside, installation);
        using K = dh::UninstallRecordKind;
        if (record.kind == K::InsideFile || record.kind == K::InsideFolder) {
            if (!text.empty() && text.front() == '/') std::abort();
            for (const std::string& component : record.components) {
                if (component.empty() || component == "." || component == ".." ||
                    component.find('/') != std::string::npos)
                    std::abort();
            }
        } else if (record.kind == K::OutsideFile) {
            if (text != outside.files[0]) std::abort();
        } else if (record.kind == K::OutsideFolder) {
            if (text != outside.folders[0] && !PlainFolderAbove(text, outside.files[0]) &&
                !PlainFolderAbove(text, outside.folders[0]) &&
                !PlainFolderAbove(text, installation))
                std::abort();
        }
    }
    return 0;
}
