/*
 * Runs hint searches on one worker thread. Begin copies the table in under the mutex and raises
 * the job number. Work takes the newest job and solves it. Publish keeps an answer only while its
 * job is still the current one. cancel_ makes a running Solve stop when Begin, Cancel or the
 * destructor comes first. Each job gets a short search first; if that is undecided, an interim
 * answer is published before the full-budget search.
 */
#include "game/solver/hint_search.h"

#include <algorithm>

namespace dh {

SolverBudget HintBudget() {
    SolverBudget budget;
    budget.milliseconds = 3000;
    // 64 MiB.
    budget.memoryBytes = 64u << 20;
    return budget;
}

namespace {
HintAnswer AnswerOf(const SolverResult& result, uint64_t job, bool searchEnded) {
    HintAnswer answer;
    answer.verdict = result.verdict;
    answer.searchEnded = searchEnded;
    answer.job = job;
    // With an empty line, next keeps its default value.
    if (result.line.count > 0) answer.next = result.line.actions[0];
    return answer;
}
}  // namespace

HintSearch::HintSearch(SolverBudget budget)
    : budget_(budget), result_(std::make_unique<SolverResult>()) {
    // Started last, when every member it reads is in place.
    worker_ = std::thread([this] { Work(); });
}

HintSearch::~HintSearch() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        cancel_.store(true);
    }
    wake_.notify_one();
    worker_.join();
}

uint64_t HintSearch::Begin(const TableBlock& table, Variation v) {
    uint64_t job = 0;
    {
        const std::lock_guard lock(mutex_);
        table_ = table;
        variation_ = v;
        job = ++job_;
        active_ = true;
        answer_.reset();
        // Stops the search in progress. The worker clears the flag only when it takes this job.
        cancel_.store(true);
    }
    wake_.notify_one();
    return job;
}

void HintSearch::Cancel() {
    const std::lock_guard lock(mutex_);
    // The raised number makes any answer still coming from the worker fail Publish's check.
    ++job_;
    active_ = false;
    answer_.reset();
    cancel_.store(true);
}

std::optional<HintAnswer> HintSearch::Answer() const {
    const std::lock_guard lock(mutex_);
    return answer_;
}

void HintSearch::Work() {
    TableBlock table;
    while (true) {
        Variation v = Variation::Klondike;
        uint64_t job = 0;
        {
            std::unique_lock lock(mutex_);
            // taken_ keeps one Begin from being searched twice. The worker sleeps until a new
            // active job or quit.
            wake_.wait(lock, [this] { return quit_ || (active_ && job_ != taken_); });
            if (quit_) return;
            table = table_;
            v = variation_;
            job = taken_ = job_;
            cancel_.store(false);
        }
        // The first, short search; its answer stands only when it decided or could not go on.
        SolverBudget first = budget_;
        first.milliseconds = std::min(budget_.milliseconds, kHintFirstAnswerMs);
        Solve(table, v, first, cancel_, *result_, memory_);
        // A cancelled search publishes nothing. The loop goes back to wait for the job that
        // cancelled it.
        if (result_->cancelled) continue;
        if (result_->verdict == Verdict::Undecided && first.milliseconds < budget_.milliseconds) {
            // searchEnded is false, so the caller knows a longer search is still running.
            Publish(AnswerOf(*result_, job, false));
            Solve(table, v, budget_, cancel_, *result_, memory_);
            if (result_->cancelled) continue;
        }
        Publish(AnswerOf(*result_, job, true));
    }
}

void HintSearch::Publish(const HintAnswer& answer) {
    const std::lock_guard lock(mutex_);
    // A move or a new game came while it searched: the answer is for a position gone.
    if (answer.job == job_ && active_) answer_ = answer;
}

}  // namespace dh
