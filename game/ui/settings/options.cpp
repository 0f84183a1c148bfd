/*
 * Keeps a fixed table of up to kOptionCapacity key/value options in the order they were added, and
 * turns it to and from the options file's text. Set is the one way into the table. Decode passes
 * every file line through it, so a line with a bad key or value, or one past a full table, is
 * dropped, and a repeated key is overwritten in place. Get and its typed readers look entries up
 * by a linear scan. Encode writes the header and then one line per entry, and OptionsSave hands
 * that text to an atomic replace.
 */
#include "game/ui/settings/options.h"

#include <algorithm>
#include <charconv>

#include "platform/file.h"
#include "platform/memory.h"

namespace dh {
namespace {

// '=' is not a key character, so the first '=' in a line always ends the key.
bool KeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// The line without its end: "\n", and a "\r" before it from an editor of another system.
std::string_view LineTrimmed(std::string_view line) {
    // Only one trailing '\r' is removed; spaces stay part of the key or value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool OptionKeyValid(std::string_view key) {
    return !key.empty() && key.size() <= kOptionKeyCapacity &&
           std::all_of(key.begin(), key.end(), KeyCharacter);
}

bool OptionValueValid(std::string_view value) {
    return value.size() <= kOptionValueCapacity &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

Options::Entry* Options::Find(std::string_view key) {
    for (size_t i = 0; i < count_; ++i) {
        if (entries_[i].Key() == key) return &entries_[i];
    }
    return nullptr;
}

const Options::Entry* Options::Find(std::string_view key) const {
    for (size_t i = 0; i < count_; ++i) {
        if (entries_[i].Key() == key) return &entries_[i];
    }
    return nullptr;
}

std::optional<std::string_view> Options::Get(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return std::nullopt;
    return entry->Value();
}

bool Options::Set(std::string_view key, std::string_view value) {
    if (!OptionKeyValid(key) || !OptionValueValid(value)) return false;
    Entry* entry = Find(key);
    if (!entry) {
        // A new key on a full table fails before anything is written, so the table stays as it
        // was.
        if (count_ == entries_.size()) return false;
        entry = &entries_[count_++];
        std::copy(key.begin(), key.end(), entry->key.begin());
        // Both lengths fit a uint8_t because validation capped them at kOptionKeyCapacity and
        // kOptionValueCapacity.
        entry->keyLength = static_cast<uint8_t>(key.size());
    }
    std::copy(value.begin(), value.end(), entry->value.begin());
    entry->valueLength = static_cast<uint8_t>(value.size());
    return true;
}

bool Options::Remove(std::string_view key) {
    Entry* entry = Find(key);
    if (!entry) return false;
    Entry* const end = entries_.data() + count_;
    // The later entries move down one place so the table keeps its order, and the freed last slot
    // is reset to a blank entry.
    std::move(entry + 1, end, entry);
    --count_;
    entries_[count_] = Entry{};
    return true;
}

bool Options::GetBool(std::string_view key, bool fallback) const {
    const auto value = Get(key);
    if (value == "on") return true;
    if (value == "off") return false;
    return fallback;
}

bool Options::SetBool(std::string_view key, bool value) {
    return Set(key, value ? "on" : "off");
}

std::optional<int64_t> Options::GetInt(std::string_view key, int64_t minimum,
                                       int64_t maximum) const {
    const auto value = Get(key);
    if (!value || value->empty()) return std::nullopt;
    int64_t number = 0;
    const char* const end = value->data() + value->size();
    // from_chars takes an optional '-' and digits only: "+5", " 5", "12px" and numbers too large
    // for int64_t give nothing. With bounds [640, 4096], "1280" gives 1280 and "100" gives
    // nothing.
    const auto [stop, error] = std::from_chars(value->data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (number < minimum || number > maximum) return std::nullopt;
    return number;
}

bool Options::SetInt(std::string_view key, int64_t value) {
    // 24 characters hold any int64_t, whose longest text, the minimum with its sign, has 20.
    std::array<char, 24> text{};
    const auto [stop, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return false;
    return Set(key, std::string_view(text.data(), static_cast<size_t>(stop - text.data())));
}

std::string Options::Encode() const {
    std::string text(kOptionsHeader);
    text += '\n';
    for (size_t i = 0; i < count_; ++i) {
        text += entries_[i].Key();
        text += '=';
        text += entries_[i].Value();
        text += '\n';
    }
    return text;
}

bool Options::Decode(std::span<const uint8_t> bytes) {
    *this = Options{};
    if (bytes.size() > kOptionsFileCapacity) return false;
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = LineTrimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The header is itself a '#' line, so its version text is skipped and never checked.
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        // The line splits at the first '=': "a=b=c" sets a to "b=c", while "a = b" has the key "a
        // " and Set drops it.
        if (equals == std::string_view::npos) continue;
        // A repeated key takes the later value, as a reader of the file by eye would expect.
        Set(line.substr(0, equals), line.substr(equals + 1));
    }
    return true;
}

bool operator==(const Options& a, const Options& b) {
    // Order counts: the same options in a different order compare unequal.
    if (a.count_ != b.count_) return false;
    for (size_t i = 0; i < a.count_; ++i) {
        if (a.entries_[i].Key() != b.entries_[i].Key() ||
            a.entries_[i].Value() != b.entries_[i].Value())
            return false;
    }
    return true;
}

bool OptionsLoad(Options& options, const char* name) {
    options = Options{};
    const OpenFile file(FileOpenRead(name));
    if (!file) return false;
    // The size is checked on the open file before any of it is loaded.
    if (FileSize(file.Handle()) > kOptionsFileCapacity) return false;
    const MemBlock bytes = FileLoad(name);
    // An empty file is a file without options, not a damaged one.
    if (!bytes) return FileSize(file.Handle()) == 0;
    return options.Decode(bytes.Bytes());
}

bool OptionsSave(const Options& options, const char* name) {
    const std::string text = options.Encode();
    return FileReplaceAtomic(name,
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace dh
