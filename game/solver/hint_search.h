// The hint's search: the solver on a thread of its own, started afresh after every move.
//
// The game hands it each new position (Begin) while the player thinks, and asks for the answer
// only when the hint is wanted (Answer), which never waits. A player who asks at once should not
// wait for a search that may take the whole budget, so each position is searched twice: first for
// a twentieth of a second (kHintFirstAnswerMs), whose answer is there at once if it decided the
// position and otherwise stands as a first answer (the most promising move) until the second,
// full search ends and replaces it. Most positions met in play are decided in the first search,
// and the repeated twentieth of a second is all the second one costs.
//
// A move or a new game stops the search at once (Begin again, or Cancel): the solver reads the
// cancel flag at every position, and an answer that a stopped search would still deliver is for
// a position that is gone, so it is dropped by its job number.
//
// The thread and the game's thread share only what the mutex guards (the job: table, variation,
// number; the answer) and the atomic cancel flag. The flag is raised under the mutex with the new
// job number and lowered by the worker under the mutex when it takes a job, so a cancel can
// never fall between the two and be lost.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "game/solver/solver.h"

namespace dh {

// How long the first search of a position runs before its answer stands.
inline constexpr uint32_t kHintFirstAnswerMs = 50;

// The budget the game gives the hint's search: a few seconds of the player's thinking, and memory
// that a game running beside it can spare.
SolverBudget HintBudget();

struct HintAnswer {
    Verdict verdict = Verdict::Undecided;
    // False while the full search still runs and this is the first search's undecided answer.
    bool searchEnded = true;
    // Winnable: the next action of the winning line. Undecided: the most promising action, if
    // the position has any. Not winnable: none.
    std::optional<PlayerAction> next;
    // The job the answer belongs to (what Begin returned).
    uint64_t job = 0;
};

class HintSearch {
  public:
    explicit HintSearch(SolverBudget budget);
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Stops the search under way and starts one on `table`. Returns the job's number.
    uint64_t Begin(const TableBlock& table, Variation v);
    // Stops the search under way; no answer comes until the next Begin.
    void Cancel();
    // The newest answer for the last position begun: none before the first search has ended, the
    // first search's while the full one runs, then the full one's; never waits.
    std::optional<HintAnswer> Answer() const;

  private:
    void Work();
    // Publishes `answer` unless a move or a new game came while it was searched.
    void Publish(const HintAnswer& answer);

    const SolverBudget budget_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_.
    TableBlock table_;
    Variation variation_ = Variation::Klondike;
    uint64_t job_ = 0;     // the newest job; 0 before the first
    uint64_t taken_ = 0;   // the last job the worker took
    bool active_ = false;  // job_ is still wanted (not cancelled)
    bool quit_ = false;
    std::optional<HintAnswer> answer_;
    // Read by the solver at every position.
    std::atomic<bool> cancel_{false};
    // The worker's alone.
    std::unique_ptr<SolverResult> result_;
    SolverMemory memory_;
    std::thread worker_;
};

}  // namespace dh
