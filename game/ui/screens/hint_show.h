// The hint (command 27, the key H): the next move of a winning line framed on the table for about
// two seconds, the stock when that move is a click on it; on a position proved lost a message box
// says so; while undecided, the most promising move is framed and nothing more is said.
//
// The answer comes from the search that runs on its own thread since the last move
// (SessionHintFollow). Asked before that search has ended, the hint waits for it, at most a
// second, and then shows the most promising move its first short search found.
#pragma once

namespace dh {

struct GameSession;

void HintShow(GameSession& session);

}  // namespace dh
