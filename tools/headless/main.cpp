// deckhaven-headless [SCRIPT]
//
// Plays the real game (GameMain) on the headless backend with the manual clock, driven by a
// script from the file SCRIPT or from standard input (tools/headless/script.h gives the commands):
// for integration tests and for bug reports, since a script and a seed replay a game exactly.
// Between two frames of the game the driver takes the next command; input commands are given
// two frames each, one for the screen update to see the change and one for the game to act on
// it. Every frame lets 10 ms pass on the game's clock. When the script ends, so does the game.
//
// Exit status: 0 when the script ran to its end, 1 when the game could not start, 2 for a script
// that cannot be read (its line number and what is wrong go to standard error; nothing runs).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/table_text.h"
#include "game/ui/cards/card_sets.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_main.h"
#include "game/ui/game_session.h"
#include "game/ui/menus/menu_tracking.h"
#include "game/ui/session.h"
#include "game/undo_redo.h"
#include "gfx/draw_record.h"
#include "gfx/graphics_start.h"
#include "gfx/screen.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/startup.h"
#include "platform/ticks.h"
#include "tools/headless/script.h"

namespace {

using dh::headless::Command;

constexpr uint32_t kFrameMs = 10;
constexpr uint32_t kFramesPerInput = 2;
// Where the pointer is when the game starts: the middle of the screen.
constexpr int32_t kPointerStartX = 512, kPointerStartY = 384;

class ScriptPlayer : public dh::FrameObserver {
  public:
    explicit ScriptPlayer(const dh::headless::Script& script) : script_(script) {}

    bool FrameShown(dh::GameSession& session) override {
        dh::TickManualAdvance(kFrameMs);
        if (waitMs_ > 0) {
            waitMs_ = waitMs_ > kFrameMs ? waitMs_ - kFrameMs : 0;
            return true;
        }
        if (framesToGive_ > 0) {
            --framesToGive_;
            return true;
        }
        while (next_ < script_.commands.size()) {
            const Command& c = script_.commands[next_++];
            if (Run(session, c)) return true;  // this command needs frames
        }
        finished_ = true;
        return false;
    }

    void TimePasses() override { dh::TickManualAdvance(1); }

    bool Finished() const { return finished_; }
    uint32_t NextLine() const {
        return next_ < script_.commands.size() ? script_.commands[next_].line : 0;
    }

  private:
    // Carries out one command; true when the game must run frames before the next one.
    bool Run(dh::GameSession& session, const Command& c) {
        switch (c.kind) {
            case Command::Kind::Variation:
                dh::SessionVariationChoose(session, static_cast<uint8_t>(c.numbers[0]));
                framesToGive_ = 1;
                return true;
            case Command::Kind::Move:
                x_ = c.numbers[0];
                y_ = c.numbers[1];
                dh::HeadlessPointerSet(x_, y_, buttons_);
                framesToGive_ = kFramesPerInput - 1;
                return true;
            case Command::Kind::Down:
            case Command::Kind::Up:
                buttons_ = c.kind == Command::Kind::Down ? 1 : 0;
                dh::HeadlessPointerSet(x_, y_, buttons_);
                framesToGive_ = kFramesPerInput - 1;
                return true;
            case Command::Kind::Key:
                if (c.numbers[1] != 0) {
                    // Modifiers held around the key: each press and release takes a frame too.
                    const bool ctrl = (c.numbers[1] & dh::headless::kHeldCtrl) != 0;
                    const bool shift = (c.numbers[1] & dh::headless::kHeldShift) != 0;
                    if (ctrl) dh::HeadlessKeyQueue(dh::kScanCtrl);
                    if (shift) dh::HeadlessKeyQueue(dh::kScanShiftLeft);
                    dh::HeadlessKeyTap(static_cast<uint8_t>(c.numbers[0]));
                    if (shift) dh::HeadlessKeyQueue(dh::kScanShiftLeft | 0x80);
                    if (ctrl) dh::HeadlessKeyQueue(dh::kScanCtrl | 0x80);
                    framesToGive_ = 2 + 2 * (ctrl ? 1 : 0) + 2 * (shift ? 1 : 0);
                    return true;
                }
                dh::HeadlessKeyTap(static_cast<uint8_t>(c.numbers[0]));
                // One frame for each of the press and the release, one to read the key.
                framesToGive_ = 2;
                return true;
            case Command::Kind::Wait:
                waitMs_ = static_cast<uint32_t>(c.numbers[0]);
                return waitMs_ > 0;
            case Command::Kind::Shot:
                if (!dh::ScreenShotWrite(c.file.c_str())) {
                    std::fprintf(stderr, "line %u: the screenshot could not be written to %s\n",
                                 c.line, c.file.c_str());
                }
                return false;
            case Command::Kind::State:
                StatePrint(session, c.fields);
                return false;
            case Command::Kind::Highscores:
                HighscoresPrint(session, static_cast<dh::Variation>(c.numbers[0]));
                return false;
        }
        return false;
    }

    static std::string ScreenName(const dh::OpenScreen& open) {
        switch (open.kind) {
            case dh::OpenScreenKind::Table:
                return "table";
            case dh::OpenScreenKind::Menu:
                return "menu";
            case dh::OpenScreenKind::Dialog:
                return std::string("dialog ") + open.dialog;
            case dh::OpenScreenKind::Pause:
                return "pause";
        }
        return "table";
    }

    // What the title bar holds: its u32 length, then the text.
    static std::string TitleText(const dh::GameSession& session) {
        const uint32_t length = std::min<uint32_t>(dh::RecGet32(session.title.data(), 0),
                                                   static_cast<uint32_t>(session.title.size() - 4));
        std::string text(session.title.begin() + 4, session.title.begin() + 4 + length);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    static void StatePrint(dh::GameSession& session, const std::vector<std::string>& fields) {
        std::string out = StateText(session);
        if (!fields.empty()) {
            // The fields that only a script asking for them sees.
            out += "title: " + TitleText(session) + "\n";
            out += "cardset: " + dh::CardSetLabel(session.cardSets) + "\n";
            std::istringstream lines(out);
            out.clear();
            for (std::string line; std::getline(lines, line);) {
                if (dh::headless::StateLineAsked(line, fields)) out += line + "\n";
            }
        }
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
    }

    static std::string StateText(dh::GameSession& session) {
        dh::Game& game = session.game;
        std::string out = dh::TableText(game);
        out += "score: " + std::to_string(game.state.score.load()) + "\n";
        out += "seconds: " + std::to_string(game.state.seconds.load()) + "\n";
        out += "undo: " + std::to_string(game.undoHistory.Count()) + "\n";
        out += "redo: " + std::to_string(game.redoHistory.Count()) + "\n";
        const dh::StatusText status = game.statusLine.Text(session.settings.TextLanguage());
        std::string line(status.chars.begin(), status.chars.begin() + status.length);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += "status: " + line + "\n";
        out += "screen: " + ScreenName(session.openScreen) + "\n";
        if (session.openScreen.kind == dh::OpenScreenKind::Menu) {
            out += "menu: " + dh::MenuPathText(session.menu) + "\n";
            const std::string list = dh::MenuOpenListText(session.menu);
            if (!list.empty()) out += "menu list: " + list + "\n";
        }
        return out;
    }

    static void HighscoresPrint(dh::GameSession& session, dh::Variation variation) {
        std::string out;
        for (uint32_t place = 0; place < dh::kHighscorePlaces; ++place) {
            const std::span<const uint8_t> name = session.settings.HighscoreName(variation, place);
            out += std::to_string(place + 1) + " " + std::string(name.begin(), name.end()) + " " +
                   std::to_string(session.settings.HighscoreScore(variation, place)) + "\n";
        }
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
    }

    const dh::headless::Script& script_;
    size_t next_ = 0;
    uint32_t framesToGive_ = 0;
    uint32_t waitMs_ = 0;
    int32_t x_ = kPointerStartX, y_ = kPointerStartY;
    uint16_t buttons_ = 0;
    bool finished_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::stringstream text;
    if (argc > 2) {
        std::fputs(
            "usage: deckhaven-headless [SCRIPT]   (the script from standard input without)\n",
            stderr);
        return 2;
    }
    if (argc == 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "deckhaven-headless: cannot read %s\n", argv[1]);
            return 2;
        }
        text << file.rdbuf();
    } else {
        text << std::cin.rdbuf();
    }
    dh::headless::ScriptError error{};
    const std::optional<dh::headless::Script> script = dh::headless::ScriptParse(text.str(), error);
    if (!script) {
        std::fprintf(stderr, "line %u: %s\n", error.line, error.message.c_str());
        return 2;
    }
    ScriptPlayer player(*script);
    dh::PlatformOptions platform;
    platform.backend = dh::BackendKind::Headless;
    const dh::GameMainOptions options{.seed = script->seed, .frameLimit = {}};
    const int status = dh::PlatformRun(platform, dh::GraphicsStartHooksMake(), [&] {
        // Not in the title bar at (0, 0), where the pointer
        // would open the menu before the script begins.
        dh::HeadlessPointerSet(kPointerStartX, kPointerStartY, 0);
        return dh::GameMain(options, &player);
    });
    if (status != 0) return 1;
    // The game may end before the script does (Escape, the Exit button): say where, so that a
    // script can show it and a test can tell it from a game that ended by mistake.
    if (!player.Finished()) std::printf("ended before line %u\n", player.NextLine());
    return 0;
}
