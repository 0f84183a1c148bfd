// A reader of desktop entries written from the rules desktops follow, independent of the writer
// under test: the string-value layer (\s \n \t \r \\) first, then the Exec line's quoting
// (arguments in double quotes, inside which \", \`, \$ and \\ stand for the character, any other
// backslash is an error, reserved characters outside quotes are an error), then the field codes
// (%% is a percent sign; an Exec line here carries no other code).
//
// DesktopEntryValidate asks the freedesktop validator itself (desktop-file-validate, from the
// desktop package group) what it thinks of a written entry.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dh::testing {

inline std::optional<std::string> DesktopStringUnescape(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:  // left for the Exec layer, as readers do
                out += '\\';
                out += value[i];
        }
    }
    return out;
}

// The keys of the [Desktop Entry] group, values unescaped as strings; nothing when a line is not
// a key, a comment or a group header, or a key repeats.
inline std::optional<std::map<std::string, std::string>> DesktopEntryRead(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        if (!inGroup) continue;
        const std::string key = line.substr(0, equals);
        auto value = DesktopStringUnescape(std::string_view(line).substr(equals + 1));
        if (!value || keys.count(key) != 0) return std::nullopt;
        keys[key] = *value;
    }
    return keys;
}

// The program and arguments of an (already string-unescaped) Exec value.
inline std::optional<std::vector<std::string>> DesktopExecSplit(std::string_view exec) {
    constexpr std::string_view kReserved = "\"'\\><~|&;$*?#()`";
    std::vector<std::string> arguments;
    size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ' || exec[i] == '\t') {
            ++i;
            continue;
        }
        std::string argument;
        if (exec[i] == '"') {
            ++i;
            bool closed = false;
            while (i < exec.size()) {
                const char c = exec[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i == exec.size()) return std::nullopt;
                    const char next = exec[i++];
                    if (next != '"' && next != '`' && next != '$' && next != '\\')
                        return std::nullopt;
                    argument += next;
                } else {
                    argument += c;
                }
            }
            if (!closed) return std::nullopt;
            if (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') return std::nullopt;
        } else {
            while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
                if (kReserved.find(exec[i]) != std::string_view::npos) return std::nullopt;
                argument += exec[i++];
            }
        }
        // Field codes: only %% (a percent sign) may occur.
        std::string expanded;
        for (size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] != '%') {
                expanded += argument[k];
            } else if (k + 1 < argument.size() && argument[k + 1] == '%') {
                expanded += '%';
                ++k;
            } else {
                return std::nullopt;
            }
        }
        arguments.push_back(expanded);
    }
    return arguments;
}

// Nothing when desktop-file-validate accepts the entry without an error or a warning; else what it
// said (or why it could not be asked).
inline std::optional<std::string> DesktopEntryValidate(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* pipe = popen(("desktop-file-validate " + quoted + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "desktop-file-validate could not be started";
    std::string said;
    char buffer[1024];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        said.append(buffer, got);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return "desktop-file-validate is not installed (scripts/install-packages.sh desktop)";
    if (WEXITSTATUS(status) != 0 || !said.empty()) return path + ": " + said;
    return std::nullopt;
}

}  // namespace dh::testing
