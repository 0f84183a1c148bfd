// Everything one run of the game owns, in one place: the game, the pictures, the card sets, the
// button bar, the table window and its draw list, the options, what the boxes and the menu keep.
//
// The session lives on GameMain's stack for the whole run. Callbacks of windows, tick handlers and
// the presentation reach it through the context they were registered with, never through a
// global, so that tests can run a session of their own. The presentation that answers the rules
// (table_presentation.h) opens screens, so it stands above the session: GameMain owns it beside
// the session and hands it in.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/game.h"
#include "game/language.h"
#include "game/presentation.h"
#include "game/solver/hint_search.h"
#include "game/ui/buttons/button_bar.h"
#include "game/ui/buttons/button_zones.h"
#include "game/ui/card_images.h"
#include "game/ui/cards/card_sets.h"
#include "game/ui/dialogs/dialog_keep.h"
#include "game/ui/menus/menu_tracking.h"
#include "game/ui/open_screen.h"
#include "game/ui/settings/options.h"
#include "game/ui/settings/settings.h"
#include "game/ui/settings/statistics.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/window_object.h"

namespace dh {

class FrameObserver;

struct GameSession {
    GameSession(Presentation& presentation, FrameObserver* watcher)
        : game(presentation), observer(watcher) {}
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Game game;
    // The options and highscores, as read from the settings file at start-up (the defaults of a
    // new player when there is none).
    SettingsBlock settings;
    // The options of our own (options.h), as read from their file at start-up.
    Options options;
    // Played, won and the rest per variation, from their own file (fresh when there is none).
    Statistics statistics;
    FrameObserver* observer;

    Image pointer;     // drawn at the pointer as the last record of every frame
    Image background;  // the variation's table picture
    CardImageTable cards;
    CardSets cardSets;
    ButtonBar buttons;
    ButtonZoneList buttonZones{};
    std::optional<TableDrawing> drawing;

    std::unique_ptr<WindowObject> window;  // the table window below the title bar
    // The title bar's text: u32 character count, then the status line of the current language.
    std::array<uint8_t, 4 + kStatusLineCapacity> title{};

    // Advanced every 7 ms by its tick handler; drives the pulsing highlight and button.
    std::atomic<uint8_t> animationCounter{0};
    // The menu, message box or pause over the table, if any.
    OpenScreen openScreen;
    // The message boxes' fonts (the plain one writes the hints too), the hourglass and the last
    // name typed on the victory box.
    DialogKeep dialogs;
    // The pointer tracker of the menus, installed for the whole run.
    MenuTracking menu{openScreen};
    // Set by the quit command, the Exit button, Escape and a close request.
    bool quit = false;
    // The hint's search, begun afresh on every new position (SessionHintFollow), the position it
    // was last begun on, and the move the hint shows until its time is up.
    std::unique_ptr<HintSearch> hints;
    TableBlock hintTable;
    std::optional<HintMark> hintShown;
    uint32_t hintShownUntilMs = 0;
    // The hint was asked on this position before its search had any answer (HintAskedFollow).
    bool hintAsked = false;
    // Frames left before the run ends by itself ("--frames N"), counted down by every screen
    // (SessionFrameEnd, session.h); none when unlimited.
    std::optional<uint32_t> framesLeft;
};

}  // namespace dh
