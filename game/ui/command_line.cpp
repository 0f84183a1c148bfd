/*
 * Reads argv from left to right into a CommandLine. A later --window or --fullscreen overrides an
 * earlier one. The first --help or --version returns at once and ignores the rest. The first
 * unknown option, or a bad or missing value, returns Refused with a message built from the
 * offending text. DisplayReachable only inspects environment variables.
 */
#include "game/ui/command_line.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace dh {

namespace {

std::optional<uint32_t> NumberParse(const char* text, uint32_t least) {
    const char* end = text + std::strlen(text);
    uint32_t value = 0;
    // from_chars rejects a sign, leading spaces and values above 4294967295 (result_out_of_range).
    // The stop check refuses trailing text: "12x" stops at 'x'. The text == end check refuses an
    // empty argument.
    const auto [stop, error] = std::from_chars(text, end, value);
    if (text == end || error != std::errc() || stop != end || value < least) return std::nullopt;
    return value;
}

bool Named(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && value[0] != '\0';
}

}  // namespace

CommandLine CommandLineParse(int argc, const char* const* argv) {
    CommandLine line;
    // Returns a copy of the line with the refusal filled in, so each error path is a single
    // return.
    const auto refuse = [&line](std::string why) {
        line.action = CommandLine::Action::Refused;
        line.refusal = std::move(why);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--window") == 0 || std::strcmp(option, "--fullscreen") == 0) {
            // The third character tells the two options apart: 'w' for --window, 'f' for
            // --fullscreen.
            line.windowed = option[2] == 'w';
            line.screenChosen = true;
        } else if (std::strcmp(option, "--help") == 0) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (std::strcmp(option, "--version") == 0) {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (std::strcmp(option, "--seed") == 0 || std::strcmp(option, "--frames") == 0) {
            // Here too the third character decides: 's' for --seed, 'f' for --frames.
            const bool seed = option[2] == 's';
            if (i + 1 >= argc) return refuse(std::string(option) + " needs a number");
            // The ++i consumes the value, so it is never read as an option. The lower bound is 0
            // for the seed and 1 for the frame limit.
            const std::optional<uint32_t> value = NumberParse(argv[++i], seed ? 0 : 1);
            if (!value) {
                return refuse(std::string(option) + " takes a whole number" +
                              (seed ? " from 0 to 4294967295" : " from 1 to 4294967295") +
                              ", not \"" + argv[i] + "\"");
            }
            (seed ? line.seed : line.frameLimit) = value;
        } else {
            return refuse(std::string("unknown option \"") + option + "\"");
        }
    }
    return line;
}

const char* CommandLineUsage() {
    return "usage: deckhaven [--window | --fullscreen] [--seed N] [--frames N]\n"
           "       deckhaven --help | --version\n"
           "  --window    play in a window (1024 x 768 at first) instead of the whole screen\n"
           "  --fullscreen  play on the whole screen (the first start's way)\n"
           "  --seed N    deal from generator state N (0..4294967295), to replay a game\n"
           "  --frames N  end after N frames (1..4294967295), for tests and measurements\n"
           "  --help      show this text\n"
           "  --version   show the program's version\n";
}

bool DisplayReachable() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

}  // namespace dh
