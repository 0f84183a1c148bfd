/*
 * Finds the user's desktop and application-menu folders from environment variables and
 * user-dirs.dirs, and writes freedesktop desktop-entry files into them. SpecialFolderPath turns a
 * kind into two folder numbers and tries the all-users one first; SpecialFolderGet never answers
 * those, so the user's own folder is always the one used. ShortcutCreate first rejects a relative
 * target and any text with control characters. It then builds the entry's file name, creates the
 * folders, logs the name and hands the text from DesktopEntryText to EntryWrite. Exec values get
 * shell-style quoting first and string-value escaping on top.
 */
#include "platform/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file.h"

namespace dh {

namespace {

// An environment variable when it is set to an absolute path; relative values mean nothing here.
std::optional<std::string> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives null, and an empty value fails the '/' test, so both are treated as
    // absent.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    return AbsoluteVariable("HOME");
}

std::string WithoutTrailingSlashes(std::string path) {
    // The size check keeps a lone "/" as the root; "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs. The file is written in shell syntax by
// xdg-user-dirs-update: NAME="VALUE", the value either "$HOME/..." or an absolute path, with ",
// \, $ and ` escaped by a backslash. Anything else on a line makes the line mean nothing.
std::optional<std::string> UserDirsDesktop(const std::string& home) {
    std::string config;
    if (auto configHome = AbsoluteVariable("XDG_CONFIG_HOME")) {
        config = *configHome;
    } else {
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    // A missing or unreadable file gives nothing, and the caller then falls back to ~/Desktop.
    if (!file) return std::nullopt;
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    std::optional<std::string> found;
    std::string line;
    while (std::getline(file, line)) {
        std::string_view rest = line;
        // Only leading blanks are skipped, so the key must follow them exactly: "export
        // XDG_DESKTOP_DIR" or a blank before '=' does not match.
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (!rest.starts_with(kKey)) continue;
        rest.remove_prefix(kKey.size());
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            const char c = rest[i];
            // An escaped byte is taken literally, so \" adds a quote to the value instead of
            // closing it.
            if (c == '\\' && i + 1 < rest.size()) {
                value += rest[++i];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        // A value with no closing quote on its line is skipped.
        if (!closed) continue;
        constexpr std::string_view kHome = "$HOME";
        if (std::string_view(value).starts_with(kHome) &&
            (value.size() == kHome.size() || value[kHome.size()] == '/')) {
            value = home + value.substr(kHome.size());
        }
        // Empty or relative results, such as other unexpanded variables, are skipped and leave an
        // earlier match in place.
        if (value.empty() || value.front() != '/') continue;
        found = WithoutTrailingSlashes(value);  // the last assignment wins, as in a shell
    }
    return found;
}

// Writes the whole text to a new file with the run bit set; false (and no file) when refused. A
// symbolic link standing at the name is not followed.
bool EntryWrite(const std::string& path, const std::string& text) {
    // O_NOFOLLOW makes open fail on a symbolic link at the final name, and O_TRUNC empties an
    // existing regular file. The 0755 mode only applies to a new file and is reduced by the umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0755);
    if (fd < 0) return false;
    // fchmod sets the run bits despite the umask, and also on an existing file that is being
    // overwritten.
    bool ok = fchmod(fd, 0755) == 0;
    size_t done = 0;
    // Short writes carry on from where they stopped; a zero or negative result ends the loop as a
    // failure.
    while (ok && done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            ok = false;
        } else {
            done += static_cast<size_t>(wrote);
        }
    }
    if (close(fd) != 0) ok = false;
    // On any failure, a partly written file is removed.
    if (!ok) unlink(path.c_str());
    return ok;
}

std::string FolderOf(std::string_view path) {
    const size_t cut = path.find_last_of('/');
    // The folder keeps its trailing slash: "/opt/g/run" gives "/opt/g/", and a path with no slash
    // gives "".
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

}  // namespace

bool TextHasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted.
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::optional<std::string> SpecialFolderGet(uint32_t number) {
    // The programs case needs no home folder when XDG_DATA_HOME is absolute.
    const auto home = HomeFolder();
    switch (number) {
        case kSpecialFolderDesktop:
            if (!home) return std::nullopt;
            if (auto desktop = UserDirsDesktop(*home)) return desktop;
            return WithoutTrailingSlashes(*home) + "/Desktop";
        case kSpecialFolderPrograms:
            if (auto data = AbsoluteVariable("XDG_DATA_HOME"))
                return WithoutTrailingSlashes(*data) + "/applications";
            if (!home) return std::nullopt;
            return WithoutTrailingSlashes(*home) + "/.local/share/applications";
        default:
            // The all-users folders, and every number this platform has no folder for.
            return std::nullopt;
    }
}

std::optional<std::string> SpecialFolderPath(uint32_t kind, std::string_view suffix) {
    uint32_t first = 0;
    uint32_t fallback = 0;
    if (kind == kFolderKindDesktop) {
        first = kSpecialFolderCommonDesktop;
        fallback = kSpecialFolderDesktop;
    } else if (kind == kFolderKindPrograms) {
        first = kSpecialFolderCommonPrograms;
        fallback = kSpecialFolderPrograms;
    } else {
        return std::nullopt;
    }
    auto folder = SpecialFolderGet(first);
    // An empty folder counts as absent.
    if (!folder || folder->empty()) folder = SpecialFolderGet(fallback);
    if (!folder || folder->empty()) return std::nullopt;
    std::string path = *folder + "/";
    // A link name "A\B" gives "<folder>/A/B".
    for (const char c : suffix)
        path += c == '\\' ? '/' : c;
    return path;
}

std::string DesktopExecQuote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // For a"b%c this builds "a\"b%%c"; the second loop then doubles the backslash to
        // "a\\"b%%c".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The Exec value is a string value as well, and readers undo that layer first.
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string DesktopStringEscape(std::string_view text) {
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == ' ' && i == 0) {
            // Only a blank in the first position is escaped; later blanks stay as they are.
            escaped += "\\s";  // a reader drops blanks before a value
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string DesktopEntryText(std::string_view target, std::string_view displayName,
                             const DesktopComment& comment) {
    // Because the folder ends in '/', appending kIconFileName gives a path inside it. Path= keeps
    // that trailing slash.
    const std::string folder = FolderOf(target);
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + DesktopStringEscape(displayName) + "\n";
    if (!comment.english.empty()) text += "Comment=" + DesktopStringEscape(comment.english) + "\n";
    if (!comment.german.empty())
        text += "Comment[de]=" + DesktopStringEscape(comment.german) + "\n";
    text += "Exec=" + DesktopExecQuote(target) + "\n";
    text += "Path=" + DesktopStringEscape(folder) + "\n";
    text += "Icon=" + DesktopStringEscape(folder + kIconFileName) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Game;CardGame;\n";
    return text;
}

bool ShortcutCreate(uint32_t kind, std::string_view target, std::string_view linkName,
                    std::string_view displayName, const DesktopComment& comment,
                    InstallLogHook* log) {
    // All texts are checked before any folder is looked up, so a refused call creates nothing.
    if (target.empty() || target.front() != '/' || linkName.empty()) return false;
    if (TextHasControl(target) || TextHasControl(linkName) || TextHasControl(displayName) ||
        TextHasControl(comment.english) || TextHasControl(comment.german))
        return false;
    std::string fileName;
    if (auto path = SpecialFolderPath(kind, linkName)) {
        fileName = *path + ".desktop";
    } else {
        return false;
    }
    std::error_code error;
    // Errors here are ignored: if the folder could not be made, the open in EntryWrite fails and
    // the call returns false.
    std::filesystem::create_directories(FolderOf(fileName), error);
    // The name is logged before writing and stays logged even when the write then fails.
    if (log != nullptr) log->InstallLogAdd(fileName.c_str());
    return EntryWrite(fileName, DesktopEntryText(target, displayName, comment));
}

}  // namespace dh
