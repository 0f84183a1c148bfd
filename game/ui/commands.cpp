#include "game/ui/commands.h"

#include <array>

#include "game/finish.h"
#include "game/move_rules.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/deal_number.h"
#include "game/ui/screens/hint_show.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/screens/pause_screen.h"
#include "game/ui/screens/statistics_box.h"
#include "game/ui/session.h"
#include "game/ui/settings/settings.h"
#include "game/undo_redo.h"

namespace dh {

namespace {

void LanguageChoose(GameSession& session, Language language) {
    session.settings.TextLanguageSet(language);
    SessionSettingsSave(session);
    SessionStatusLineShow(session);
}

void OptionToggleZoom(GameSession& session) {
    session.settings.ZoomSet(!session.settings.Zoom());
    SessionSettingsSave(session);
}

void OptionToggleAutoTurn(GameSession& session) {
    // The presentation stores the new value and saves (AutoTurnChanged).
    ToggleAutoTurn(session.game);
}

void OptionToggleRoundedBorders(GameSession& session) {
    const bool on = !session.settings.RoundedBorders();
    session.settings.RoundedBordersSet(on);
    SessionSettingsSave(session);
    session.cards.roundedBordersUsable = on;
}

// Kept in the options file of our own: the settings file has no room for it.
void OptionToggleWinnableDeals(GameSession& session) {
    session.options.SetBool(kWinnableDealsOption, !SessionWinnableDealsOn(session));
    SessionOptionsSave(session);
}

template <Variation kVariation>
void VariationStart(GameSession& session) {
    SessionVariationChoose(session, static_cast<uint8_t>(kVariation));
}

void Quit(GameSession& session) {
    session.quit = true;
}
void NewGameDeal(GameSession& session) {
    SessionDealNew(session);
}
// The same cards again: the deal's own number dealt anew, with score, clock and histories reset.
void Restart(GameSession& session) {
    DealNumbered(session.game, session.game.dealNumber);
}
void DealChoose(GameSession& session) {
    if (const std::optional<uint32_t> number = DealNumberAsk(session))
        DealNumbered(session.game, *number);
}
// Reset on the box shows it again with the figures started afresh.
void StatisticsBox(GameSession& session) {
    while (StatisticsShow(session) == StatisticsAnswer::Reset && !session.quit)
        SessionStatisticsReset(session);
}
void AutomaticEnd(GameSession& session) {
    AutomaticFinish(session.game);
}
void UndoOne(GameSession& session) {
    Undo(session.game);
}
void RedoOne(GameSession& session) {
    Redo(session.game);
}

using CommandAction = void (*)(GameSession&);

// What each number does; the reserved 3 (and 0) does nothing.
constexpr std::array<CommandAction, kCommandCount + 1> kCommandTable = {
    nullptr,
    SessionCardSetNext,
    SessionCardSetPrevious,
    nullptr,
    Quit,
    NewGameDeal,
    AutomaticEnd,
    UndoOne,
    RedoOne,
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
    HintShow,
    OptionToggleWinnableDeals,
    Restart,
    DealChoose,
    StatisticsBox,
};
static_assert(kCommandVariationFirst + 8 == kCommandVariationLast && kCommandHint == 27 &&
              kCommandWinnableDealsToggle == 28 && kCommandRestart == 29 &&
              kCommandStatistics == kCommandCount);

// What each game button does (1..8, the order of the bar); 0 does nothing.
constexpr std::array<CommandAction, kButtonCount + 1> kButtonTable = {
    nullptr,
    UndoOne,
    RedoOne,
    AutomaticEnd,
    // Unlike the menu's command, the button deals only while no automatic end is offered.
    [](GameSession& session) {
        if (!AutoEndPossible(session.game)) NewGameDeal(session);
    },
    // A pause from the button ends with its key used up.
    [](GameSession& session) { PauseShow(session); },
    Quit,
    SessionCardSetNext,
    SessionCardSetPrevious,
};

}  // namespace

void CommandRun(GameSession& session, uint32_t number) {
    if (number >= kCommandTable.size() || kCommandTable[number] == nullptr) return;
    kCommandTable[number](session);
}

void ButtonCommandRun(GameSession& session, uint32_t button) {
    if (button >= kButtonTable.size() || kButtonTable[button] == nullptr) return;
    kButtonTable[button](session);
}

}  // namespace dh
