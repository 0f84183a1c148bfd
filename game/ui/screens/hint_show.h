// The hint (command 27, the key H): the next move of a winning line framed on the table for about
// two seconds, the stock when that move is a click on it; on a position proved lost a message box
// says so; while undecided, the most promising move is framed and nothing more is said.
//
// The answer comes from the search that runs on its own thread since the last move
// (SessionHintFollow), and the hint does not wait for it to end: the game's frames go on whatever
// the search does. Asked before that search has ended, the hint shows the most promising move its
// first short search found (a twentieth of a second after the move); asked even before that, it
// waits for that first answer a tenth of a second at most, and else shows it on the first frame
// after it comes (HintAskedFollow), unless a move comes first and makes it the hint of a position
// that is gone.
#pragma once

namespace dh {

struct GameSession;

void HintShow(GameSession& session);
// Shows a hint asked before any answer had come, once one has; called on every frame.
void HintAskedFollow(GameSession& session);

}  // namespace dh
