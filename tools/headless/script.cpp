/*
 * Turns a headless driver script into a flat list of commands before any of it runs. Each line is
 * split into blank-separated words, its numbers are checked against its command's ranges, and
 * click and drag are expanded into Move, Down and Up steps. Key names and typed characters become
 * scan codes with held modifiers through KeyNamed and KeyTyping. The first bad line stops the
 * parse, leaving its number and a message in the ScriptError. StateFieldKnown vets a state
 * command's fields at parse time, while StateLineAsked filters printed state lines by those same
 * fields.
 */
#include "tools/headless/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/keyboard.h"

namespace dh::headless {

namespace {

// Screen coordinates: the 1024 x 768 screen and a little beyond (the pointer may leave it).
constexpr int32_t kCoordinateLeast = -1024, kCoordinateMost = 2047;
// The number of Move steps a drag makes between its press and its release; the last step lands
// exactly on the end point.
constexpr int32_t kDragSteps = 4;

// Parses the whole word as a signed decimal: "-5" gives -5, while "12x", "+5" and "0x10" give
// nothing, because the parse must consume every character.
std::optional<int64_t> Number(const std::string& word) {
    int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A key by name: (scan code, the modifiers held around it: 1 Shift, 2 Ctrl). Letters are typed
// lower-case; "Ctrl+" and "Shift+" before a name hold those keys around it.
std::optional<std::array<int32_t, 2>> KeyNamed(const std::string& name) {
    // The prefixes come off one at a time by recursion, each OR-ing its bit into the modifiers.
    // "Ctrl+Shift+z" strips Ctrl, then Shift, and ends as the plain "z" with modifiers 2 | 1 = 3;
    // prefixes may come in either order.
    if (name.starts_with("Ctrl+") || name.starts_with("Shift+")) {
        const bool ctrl = name.starts_with("Ctrl+");
        const auto key = KeyNamed(name.substr(ctrl ? 5 : 6));
        if (!key) return std::nullopt;
        return std::array<int32_t, 2>{(*key)[0], (*key)[1] | (ctrl ? kHeldCtrl : kHeldShift)};
    }
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 17> kNamed{{
        {"Escape", kScanEscape},
        {"Space", kScanSpace},
        {"Enter", kScanEnter},
        {"Backspace", kScanBackspace},
        {"Insert", kScanInsert},
        {"Delete", kScanDelete},
        {"Left", kScanLeft},
        {"Right", kScanRight},
        {"Home", kScanHome},
        {"End", kScanEnd},
        {"Up", kScanUp},
        {"Down", kScanDown},
        {"PageUp", kScanPageUp},
        {"PageDown", kScanPageDown},
        {"F1", kScanF1},
        {"F2", kScanF2},
        {"F10", kScanF10},
    }};
    // Names match exactly and case-sensitively; only single characters fall through to the letter
    // and digit rows below.
    for (const auto& [known, code] : kNamed) {
        if (name == known) return std::array<int32_t, 2>{code, 0};
    }
    if (name.size() != 1) return std::nullopt;
    // Upper-case letters are folded, so "Q" and "q" give the same key; Shift is never added here.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    // The scan codes of set 1 for the rows of a German keyboard as the layout table reads them.
    static constexpr std::string_view kDigits = "1234567890";
    static constexpr std::string_view kTop = "qwertzuiop", kMiddle = "asdfghjkl",
                                      kBottom = "yxcvbnm";
    // A character's scan code is the first code of its row plus its place in the row: "1" is 0x02
    // and "0" is 0x0B, "q" is 0x10 and "z" (sixth in the top row) is 0x15.
    if (const size_t at = kDigits.find(c); at != std::string_view::npos)
        return std::array<int32_t, 2>{static_cast<int32_t>(0x02 + at), 0};
    if (const size_t at = kTop.find(c); at != std::string_view::npos)
        return std::array<int32_t, 2>{static_cast<int32_t>(0x10 + at), 0};
    if (const size_t at = kMiddle.find(c); at != std::string_view::npos)
        return std::array<int32_t, 2>{static_cast<int32_t>(0x1E + at), 0};
    if (const size_t at = kBottom.find(c); at != std::string_view::npos)
        return std::array<int32_t, 2>{static_cast<int32_t>(0x2C + at), 0};
    return std::nullopt;
}

// The keys that type `c` on the layout the keyboard reads: (scan code, 1 with Shift held).
std::optional<std::array<int32_t, 2>> KeyTyping(char c) {
    // Searches the unshifted plane (codes 1..127) before the shifted one, so a character found on
    // both is typed without Shift; code 0 and the table's bytes past the first 256 are never
    // searched.
    const std::array<uint8_t, 384>& layout = kKeyLayout;
    for (int32_t shift = 0; shift < 2; ++shift) {
        for (int32_t code = 1; code < 128; ++code) {
            if (layout[static_cast<size_t>(shift * 128 + code)] == static_cast<uint8_t>(c))
                return std::array<int32_t, 2>{code, shift};
        }
    }
    return std::nullopt;
}

// The names a state command accepts; this list only validates names, while StateLineAsked decides
// which printed lines belong to them.
constexpr std::array<std::string_view, 16> kStateFields = {
    "target", "stock", "open",   "work",   "seed", "layout",    "score", "seconds",
    "undo",   "redo",  "status", "screen", "menu", "menu-list", "title", "cardset"};

}  // namespace

bool StateFieldKnown(std::string_view field) {
    return std::find(kStateFields.begin(), kStateFields.end(), field) != kStateFields.end();
}

// Takes the text before the first colon, writes blanks as "-" and cuts off trailing digits.
// "work3: ..." gives the name "work3" and the bare "work", so the field "work" asks for it; "menu
// list: ..." becomes "menu-list". A line without a colon is never asked for.
bool StateLineAsked(std::string_view line, const std::vector<std::string>& fields) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string name(line.substr(0, colon));
    std::replace(name.begin(), name.end(), ' ', '-');
    // "work3" is a line of the field "work".
    const size_t digits = name.find_last_not_of("0123456789") + 1;
    const std::string_view bare = std::string_view(name).substr(0, digits);
    return std::any_of(fields.begin(), fields.end(), [&](const std::string& field) {
        return field == name || (digits < name.size() && field == bare);
    });
}

// The line counter advances for every line read, blank and comment lines included, so error
// messages and each command's line refer to the text as written.
std::optional<Script> ScriptParse(std::string_view text, ScriptError& error) {
    Script script;
    std::istringstream in{std::string(text)};
    std::string raw;
    uint32_t lineNumber = 0;
    bool anyCommand = false;
    const auto fail = [&](std::string message) -> std::optional<Script> {
        error = {lineNumber, std::move(message)};
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // Drops a carriage return, so scripts with CR LF line ends parse the same as others.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // A word read with >> is never empty, so w[0][0] is its first character; a line whose
        // first word starts with '#' is a comment.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& name = w[0];
        std::vector<int64_t> n;
        // Every argument is parsed, and n gets exactly one entry per argument, with 0 for words
        // the text-taking commands allow; so after an arguments(k) check, n[0..k-1] exist.
        for (size_t i = 1; i < w.size(); ++i) {
            const std::optional<int64_t> value = Number(w[i]);
            if (!value && name != "key" && name != "shot" && name != "type" && name != "state") {
                return fail("\"" + w[i] + "\" is not a number");
            }
            n.push_back(value.value_or(0));
        }
        const auto arguments = [&](size_t count) { return w.size() == count + 1; };
        // Only called after arguments has confirmed the count, so the indexes stay inside n.
        const auto coordinates = [&](size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i) {
                if (n[i] < kCoordinateLeast || n[i] > kCoordinateMost) return false;
            }
            return true;
        };
        // Every command made from a line records that line's number.
        const auto add = [&](Command::Kind kind, int32_t a = 0, int32_t b = 0) {
            script.commands.push_back({kind, {a, b}, {}, lineNumber, {}});
        };
        if (name == "seed") {
            // seed adds no command, only the Script's seed. Because anyCommand turns true after
            // every accepted line, seed included, a second seed line fails too.
            if (!arguments(1) || n[0] < 0 || n[0] > 0xFFFFFFFFll) return fail("seed takes N");
            if (anyCommand) return fail("seed must come before anything else");
            script.seed = static_cast<uint32_t>(n[0]);
        } else if (name == "variation") {
            if (!arguments(1) || n[0] < 0 || n[0] > 8) return fail("variation takes V from 0 to 8");
            add(Command::Kind::Variation, static_cast<int32_t>(n[0]));
        } else if (name == "move" || name == "click") {
            if (!arguments(2) || !coordinates(0, 2)) return fail(name + " takes X Y");
            add(Command::Kind::Move, static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]));
            if (name == "click") {
                add(Command::Kind::Down);
                add(Command::Kind::Up);
            }
        } else if (name == "down" || name == "up") {
            if (!arguments(0)) return fail(name + " takes nothing");
            add(name == "down" ? Command::Kind::Down : Command::Kind::Up);
        } else if (name == "drag") {
            if (!arguments(4) || !coordinates(0, 4)) return fail("drag takes X1 Y1 X2 Y2");
            add(Command::Kind::Move, static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]));
            add(Command::Kind::Down);
            // Step k moves to start + (end - start) * k / 4 with integer division: from (0, 0) to
            // (100, 50) the moves go to (25, 12), (50, 25), (75, 37) and (100, 50).
            for (int32_t step = 1; step <= kDragSteps; ++step) {
                add(Command::Kind::Move,
                    static_cast<int32_t>(n[0] + (n[2] - n[0]) * step / kDragSteps),
                    static_cast<int32_t>(n[1] + (n[3] - n[1]) * step / kDragSteps));
            }
            add(Command::Kind::Up);
        } else if (name == "key") {
            if (!arguments(1)) return fail("key takes NAME");
            const auto key = KeyNamed(w[1]);
            if (!key) return fail("no key named \"" + w[1] + "\"");
            add(Command::Kind::Key, (*key)[0], (*key)[1]);
        } else if (name == "type") {
            // The rest of the line as it stands, blanks included.
            const size_t at = raw.find("type") + 4;
            // The one character right after "type" separates it from the text and is skipped; the
            // rest, blanks included, is typed character by character, so "type a b" types a,
            // space, b. A bare "type" leaves nothing and fails.
            const std::string typed = at < raw.size() ? raw.substr(at + 1) : std::string();
            if (typed.empty()) return fail("type takes TEXT");
            // An untypable character fails the whole script, so the keys already added for this
            // line never run.
            for (const char c : typed) {
                const auto key = KeyTyping(c);
                if (!key) return fail(std::string("no key types \"") + c + "\"");
                add(Command::Kind::Key, (*key)[0], (*key)[1]);
            }
        } else if (name == "wait") {
            // Waits are limited to 0..3,600,000 ms, one hour.
            if (!arguments(1) || n[0] < 0 || n[0] > 3'600'000) return fail("wait takes MS");
            add(Command::Kind::Wait, static_cast<int32_t>(n[0]));
        } else if (name == "shot") {
            if (!arguments(1)) return fail("shot takes FILE");
            // shot keeps its word as the file name; its number slots stay zero.
            script.commands.push_back({Command::Kind::Shot, {}, w[1], lineNumber, {}});
        } else if (name == "highscores") {
            if (!arguments(1) || n[0] < 0 || n[0] > 8)
                return fail("highscores takes V from 0 to 8");
            add(Command::Kind::Highscores, static_cast<int32_t>(n[0]));
        } else if (name == "state") {
            // All named fields are checked before the command is added; with no fields the list
            // stays empty, which asks for the usual lines.
            for (size_t i = 1; i < w.size(); ++i) {
                if (!StateFieldKnown(w[i])) return fail("state has no field \"" + w[i] + "\"");
            }
            add(Command::Kind::State);
            script.commands.back().fields.assign(w.begin() + 1, w.end());
        } else {
            return fail("unknown command \"" + name + "\"");
        }
        anyCommand = true;
    }
    return script;
}

}  // namespace dh::headless
