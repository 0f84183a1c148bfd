// The uninstaller's record reader and judge on arbitrary bytes: the reader never reads past the
// input and keeps only records of the proper form; no accepted inside record carries a "..", "."
// or empty component, and no absolute record is accepted unless it is one of the listed paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "utils/uninstall_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dh::UninstallOutsidePaths outside{{"/h/Desktop/Deckhaven.desktop"},
                                            {"/h/apps/Deckhaven/"}};
    const auto list = dh::UninstallRecordsRead(std::span<const uint8_t>(data, size));
    size_t consumed = 0;
    for (const std::string& text : list.texts)
        consumed += text.size() + 2;
    if (list.whole ? consumed != size : consumed != list.damageOffset) std::abort();
    for (const std::string& text : list.texts) {
        const auto record = dh::UninstallRecordJudge(text, outside);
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
            if (text != outside.folders[0]) std::abort();
        }
    }
    return 0;
}
