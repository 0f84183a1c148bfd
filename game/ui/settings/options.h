// The options of our own: a small text file beside the settings file.
//
// The settings file keeps its fixed layout of 2178 bytes byte for byte, so that files written by
// every earlier version stay valid and nothing of ours disturbs them. What the game has learned to
// remember since (the window or full screen and the window's size, the saved game, the winnable
// deals) lives here instead, one option a line:
//
//     # Deckhaven options 1
//     an-option=on
//     another-option=1280
//
// The file is read tolerantly. A line that is no `key=value` with a key of letters, digits, '-',
// '.' and '_' and a value of printable ASCII is damaged and dropped; every good line is kept,
// also the keys this version does not know (a later version's options survive a run of this one,
// in their order). A value that does not read as what its option expects gives that option's
// default, and a damaged or missing file gives every default: the settings file, the highscores
// and the other options lose nothing by it. Lines beyond the table's capacity, and a file larger
// than any this program writes, are not read.
//
// The file is replaced atomically (platform/file.h): a crash during a save leaves the old options
// or the new ones, never a mixture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dh {

inline constexpr const char* kOptionsFileName = "Deckhaven.ini";
// The first line of every file this version writes.
inline constexpr std::string_view kOptionsHeader = "# Deckhaven options 1";

inline constexpr size_t kOptionCapacity = 64;
inline constexpr size_t kOptionKeyCapacity = 32;
inline constexpr size_t kOptionValueCapacity = 200;
// Larger files are refused whole: no table of 64 options of the longest kind comes near it.
inline constexpr size_t kOptionsFileCapacity = 64 * 1024;

class Options {
  public:
    // The value of `key`, if the file or a Set gave it one.
    std::optional<std::string_view> Get(std::string_view key) const;
    // Replaces the value of `key`, or adds the option at the end. False, and nothing changes, for
    // a key or value that a file could not carry, or when the table is full.
    bool Set(std::string_view key, std::string_view value);
    // Removes the option; false when there was none.
    bool Remove(std::string_view key);

    // "on" and "off"; `fallback` for anything else or a missing option.
    bool GetBool(std::string_view key, bool fallback) const;
    bool SetBool(std::string_view key, bool value);
    // A decimal integer within [minimum, maximum]; nothing for anything else.
    std::optional<int64_t> GetInt(std::string_view key, int64_t minimum, int64_t maximum) const;
    bool SetInt(std::string_view key, int64_t value);

    size_t Count() const { return count_; }

    // The file's text: the header, then one line per option in the table's order.
    std::string Encode() const;
    // Takes the good lines of a file's bytes (see above) into an empty table. False when the bytes
    // are no options file of any version (too large); the table is then empty.
    bool Decode(std::span<const uint8_t> bytes);

    friend bool operator==(const Options&, const Options&);

  private:
    struct Entry {
        std::array<char, kOptionKeyCapacity> key{};
        std::array<char, kOptionValueCapacity> value{};
        uint8_t keyLength = 0;
        uint8_t valueLength = 0;

        std::string_view Key() const { return {key.data(), keyLength}; }
        std::string_view Value() const { return {value.data(), valueLength}; }
    };

    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;

    std::array<Entry, kOptionCapacity> entries_{};
    size_t count_ = 0;
};

// Whether `key` and `value` can stand in a file line.
bool OptionKeyValid(std::string_view key);
bool OptionValueValid(std::string_view value);

// Reads the file into `options` (emptied first). False when it is missing, unreadable or too
// large: every option then has its default.
bool OptionsLoad(Options& options, const char* name = kOptionsFileName);
// Replaces the file with the options; false when it could not be replaced (the old file stays).
bool OptionsSave(const Options& options, const char* name = kOptionsFileName);

}  // namespace dh
