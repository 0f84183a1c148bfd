// The settings text parser: one forward pass over the lines, nothing kept between calls.
#include "gfx/ini.h"

namespace dh {

namespace {

// A CR stays behind when a line ends in CR LF, or in CR CR LF after a careless conversion.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// Digits of `value` in the given base, or nothing when there are none, when anything else is
// among them, or when the number passes `limit`. Stops as soon as the limit is passed, so no
// count of leading digits can overflow.
std::optional<uint32_t> Digits(std::string_view value, uint32_t base, uint32_t limit) {
    if (value.empty()) return std::nullopt;
    uint64_t number = 0;
    for (char c : value) {
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (base == 16 && FoldCase(c) >= 'A' && FoldCase(c) <= 'F') {
            digit = static_cast<uint32_t>(FoldCase(c) - 'A' + 10);
        } else {
            return std::nullopt;
        }
        if (digit >= base) return std::nullopt;
        number = number * base + digit;
        if (number > limit) return std::nullopt;
    }
    return static_cast<uint32_t>(number);
}

}  // namespace

std::optional<std::string_view> IniValue(std::string_view text, std::string_view section,
                                         std::string_view key) {
    // An editor may have saved the file with a UTF-8 byte order mark before the first heading.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inSection = section.empty();  // keys before any heading belong to ""
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string_view::npos &&
                        SameName(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (SameName(Trim(line.substr(0, equals)), key)) return Trim(line.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<uint32_t> IniColourParse(std::string_view value) {
    constexpr uint32_t kLargest = 0xFFFFFF;
    if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        return Digits(value.substr(2), 16, kLargest);
    return Digits(value, 10, kLargest);
}

std::optional<uint32_t> IniColour(std::string_view text, std::string_view section,
                                  std::string_view key) {
    const auto value = IniValue(text, section, key);
    return value ? IniColourParse(*value) : std::nullopt;
}

std::optional<uint32_t> IniNumberParse(std::string_view value) {
    return Digits(value, 10, UINT32_MAX);
}

std::optional<uint32_t> IniNumber(std::string_view text, std::string_view section,
                                  std::string_view key) {
    const auto value = IniValue(text, section, key);
    return value ? IniNumberParse(*value) : std::nullopt;
}

}  // namespace dh
