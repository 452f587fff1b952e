#pragma once

// Thread-safety: none of its own; the queues that hold one guard it with their lock.
//
// The waiting jobs of an automation queue, with the merging and the bound both adapters
// share.

#include <deque>
#include <memory>

#include "support/automation_queue.hpp"

namespace velora {

class JobList final {
  public:
    explicit JobList(std::size_t capacity) : capacity_(capacity) {}

    [[nodiscard]] Enqueued add(std::unique_ptr<AutomationJob> job) {
        if (!jobs_.empty() && jobs_.back()->absorb(*job)) return Enqueued::merged;
        if (job->isBounded() && boundedCount_ >= capacity_) return Enqueued::full;
        if (job->isBounded()) ++boundedCount_;
        jobs_.push_back(std::move(job));
        return Enqueued::queued;
    }

    // The next job to run, taken out of the list (none when it is empty).
    [[nodiscard]] std::unique_ptr<AutomationJob> take() {
        if (jobs_.empty()) return nullptr;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job->isBounded()) --boundedCount_;
        return job;
    }

    [[nodiscard]] std::size_t size() const { return jobs_.size(); }
    [[nodiscard]] bool empty() const { return jobs_.empty(); }
    void clear() {
        jobs_.clear();
        boundedCount_ = 0;
    }

  private:
    std::size_t capacity_;
    std::size_t boundedCount_ = 0;
    std::deque<std::unique_ptr<AutomationJob>> jobs_;
};

}  // namespace velora
