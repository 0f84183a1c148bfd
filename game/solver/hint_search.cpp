#include "game/solver/hint_search.h"

namespace dh {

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
        cancel_.store(true);
    }
    wake_.notify_one();
    return job;
}

void HintSearch::Cancel() {
    const std::lock_guard lock(mutex_);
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
            wake_.wait(lock, [this] { return quit_ || (active_ && job_ != taken_); });
            if (quit_) return;
            table = table_;
            v = variation_;
            job = taken_ = job_;
            cancel_.store(false);
        }
        Solve(table, v, budget_, cancel_, *result_);
        HintAnswer answer;
        answer.verdict = result_->verdict;
        answer.job = job;
        if (result_->line.count > 0) answer.next = result_->line.actions[0];
        const std::lock_guard lock(mutex_);
        // A move or a new game came while it searched: the answer is for a position gone.
        if (job == job_ && active_ && !result_->cancelled) answer_ = answer;
    }
}

}  // namespace dh
