// Program names onto the disk. The program names its files the way its original platform did:
// backslash separators and letters in any case. Linux file systems are case-sensitive, so each
// component that does not exist exactly as written is looked up in its folder without regard to
// ASCII case ("CARDS\BACK.BMP" finds cards/Back.bmp).
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "platform/file_internal.h"
#include "platform/strings.h"

namespace dh::file_detail {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool EqualFolded(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
    }
    return *a == *b;
}

// The name of an entry of `folder` equal to `component` without regard to case; the
// alphabetically first when several differ only in case, so the choice does not depend on the
// order the file system lists them in.
std::optional<std::string> FoldedFind(const std::string& folder, const std::string& component) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir.get())) {
        if (!EqualFolded(entry->d_name, component.c_str())) continue;
        if (!found || std::strcmp(entry->d_name, found->c_str()) < 0) found = entry->d_name;
    }
    return found;
}

}  // namespace

std::string DiskPathResolve(const char* name) {
    std::string path;
    const char* p = name;
    if (*p == '/' || *p == '\\') {
        path.push_back('/');  // (not = "/": g++ 12 -O3 warns falsely on that)
        while (*p == '/' || *p == '\\')
            ++p;
    }
    bool searching = true;  // once a component is missing, the ones below it cannot exist
    while (*p != '\0') {
        const char* end = p;
        while (*end != '\0' && *end != '/' && *end != '\\')
            ++end;
        std::string component(p, end);
        p = end;
        const bool last = *p == '\0';
        while (*p == '/' || *p == '\\')
            ++p;
        if (component.empty()) continue;

        const std::string folder = path;
        std::string joined = folder;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        if (searching && component != "." && component != ".." && !Exists(joined + component)) {
            if (auto match = FoldedFind(folder, component)) {
                component = *match;
            } else {
                searching = false;
            }
        }
        path = joined + component;
        if (!last && *p == '\0') path += '/';  // keep a trailing separator
    }
    return path;
}

bool HasWildcard(const char* text) {
    return std::strpbrk(text, "*?") != nullptr;
}

bool WildcardMatch(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0) return true;
    // Iterative matcher with one backtrack point for the last "*": linear in practice and never
    // recursive, whatever the pattern.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern != '\0' &&
                   (*pattern == '?' || AsciiUpper(*pattern) == AsciiUpper(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

}  // namespace dh::file_detail
