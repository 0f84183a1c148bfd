// Removed when the message boxes are merged.
#include "game/ui/dialogs/message_boxes.h"

namespace dh {

void LogoShow(GameSession&) {}
void AboutShow(GameSession&) {}
void HelpShow(GameSession&) {}
void HighscoresShow(GameSession&) {}
void DealWarningShow(GameSession&) {}
void VictoryShow(GameSession&) {}

}  // namespace dh
