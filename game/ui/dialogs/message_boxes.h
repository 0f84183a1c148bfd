// The message boxes over the table: the logo at start-up, the about box, the help text, the
// highscore list of the current variation, the deal warning and the victory screen. Each runs its
// own loop of frames with the clock held and returns once the player has closed it.
#pragma once

namespace dh {

struct GameSession;

void LogoShow(GameSession& session);
void AboutShow(GameSession& session);
void HelpShow(GameSession& session);
void HighscoresShow(GameSession& session);
void DealWarningShow(GameSession& session);
void VictoryShow(GameSession& session);

}  // namespace dh
