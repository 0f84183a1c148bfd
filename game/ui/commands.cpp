#include "game/ui/commands.h"

#include <array>

#include "game/finish.h"
#include "game/move_rules.h"
#include "game/ui/dialogs/message_boxes.h"
#include "game/ui/dialogs/pause_screen.h"
#include "game/ui/game_main.h"
#include "game/ui/game_session.h"
#include "game/ui/menus/menu_tree.h"
#include "game/ui/session.h"
#include "game/ui/settings/settings.h"
#include "game/undo_redo.h"

namespace dh {

namespace {

// Commands 18..26 in order.
constexpr std::array<Variation, kVariationCount> kCommandVariations{
    Variation::Klondike,       Variation::Spider4,        Variation::Spider2,
    Variation::Spider1,        Variation::BlackWidow,     Variation::Spiderette,
    Variation::BabySpiderette, Variation::DoubleKlondike, Variation::WillOTheWisp,
};

// A failed save keeps the old file whole; the option stays as chosen and the next save tries
// again.
void SettingsSaveNow(GameSession& session) {
    SettingsSave(session.settings, session.game.seed);
}

void LanguageChoose(GameSession& session, Language language) {
    session.settings.TextLanguageSet(language);
    SettingsSaveNow(session);
    SessionStatusLineShow(session);
}

}  // namespace

uint32_t VariationCommand(uint8_t variation) {
    for (size_t i = 0; i < kCommandVariations.size(); ++i) {
        if (static_cast<uint8_t>(kCommandVariations[i]) == variation)
            return kCommandVariationFirst + static_cast<uint32_t>(i);
    }
    return kCommandNone;
}

bool CommandVariation(uint32_t number, uint8_t& variation) {
    if (number < kCommandVariationFirst || number > kCommandVariationLast) return false;
    variation = static_cast<uint8_t>(kCommandVariations[number - kCommandVariationFirst]);
    return true;
}

void OptionTextsUpdate(GameSession& session) {
    const SettingsBlock& s = session.settings;
    session.menuOptionTexts = MenuOptionTextsMake(s.Zoom(), s.AutoTurn(), s.RoundedBorders());
}

namespace {

void OptionToggleZoom(GameSession& session) {
    session.settings.ZoomSet(!session.settings.Zoom());
    SettingsSaveNow(session);
    OptionTextsUpdate(session);
}

void OptionToggleAutoTurn(GameSession& session) {
    // The presentation stores the new value and saves (AutoTurnChanged).
    ToggleAutoTurn(session.game);
    OptionTextsUpdate(session);
}

void OptionToggleRoundedBorders(GameSession& session) {
    const bool on = !session.settings.RoundedBorders();
    session.settings.RoundedBordersSet(on);
    SettingsSaveNow(session);
    session.cards.roundedBordersUsable = on;
    OptionTextsUpdate(session);
}

template <Variation kVariation>
void VariationStart(GameSession& session) {
    SessionVariationChoose(session, static_cast<uint8_t>(kVariation));
}

using CommandAction = void (*)(GameSession&);

// What each number does; the reserved 3 (and 0) does nothing.
constexpr std::array<CommandAction, kCommandCount + 1> kCommandTable = {
    nullptr,
    SessionCardSetNext,
    SessionCardSetPrevious,
    nullptr,
    [](GameSession& session) { session.quit = true; },
    [](GameSession& session) { NewGame(session.game); },
    [](GameSession& session) { AutomaticFinish(session.game); },
    [](GameSession& session) { Undo(session.game); },
    [](GameSession& session) { Redo(session.game); },
    OptionToggleZoom,
    AboutShow,
    SessionCardSetRandom,
    HighscoresShow,
    OptionToggleAutoTurn,
    OptionToggleRoundedBorders,
    HelpShow,
    [](GameSession& session) { LanguageChoose(session, Language::German); },
    [](GameSession& session) { LanguageChoose(session, Language::English); },
    VariationStart<kCommandVariations[0]>,
    VariationStart<kCommandVariations[1]>,
    VariationStart<kCommandVariations[2]>,
    VariationStart<kCommandVariations[3]>,
    VariationStart<kCommandVariations[4]>,
    VariationStart<kCommandVariations[5]>,
    VariationStart<kCommandVariations[6]>,
    VariationStart<kCommandVariations[7]>,
    VariationStart<kCommandVariations[8]>,
};
static_assert(kCommandVariationLast == kCommandCount &&
              kCommandVariationFirst + 8 == kCommandCount);

}  // namespace

void CommandRun(GameSession& session, uint32_t number) {
    if (number >= kCommandTable.size() || kCommandTable[number] == nullptr) return;
    kCommandTable[number](session);
}

void ButtonCommandRun(GameSession& session, uint32_t button) {
    switch (button) {
        case 1:
            CommandRun(session, kCommandUndo);
            return;
        case 2:
            CommandRun(session, kCommandRedo);
            return;
        case 3:
            CommandRun(session, kCommandAutomaticEnd);
            return;
        case 4:
            // Unlike the menu's command, the button deals only while no automatic end is offered.
            if (!AutoEndPossible(session.game)) CommandRun(session, kCommandNewGame);
            return;
        case 5:
            // A pause from the button ends with its key used up.
            PauseShow(session);
            return;
        case 6:
            CommandRun(session, kCommandQuit);
            return;
        case 7:
            CommandRun(session, kCommandCardSetNext);
            return;
        case 8:
            CommandRun(session, kCommandCardSetPrevious);
            return;
        default:
            return;
    }
}

}  // namespace dh
