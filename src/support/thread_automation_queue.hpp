#pragma once

// Thread-safety: enqueue from any thread. Jobs run on the queue's own thread. Destroy the
// queue on the thread that made it, after everything that enqueues has stopped.
//
// The automation thread: one thread running the queued jobs in order.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/automation_queue.hpp"
#include "support/job_list.hpp"

namespace velora {

class ThreadAutomationQueue final : public AutomationQueue {
  public:
    explicit ThreadAutomationQueue(std::size_t capacity = defaultCapacity);
    ThreadAutomationQueue(const ThreadAutomationQueue&) = delete;
    ThreadAutomationQueue& operator=(const ThreadAutomationQueue&) = delete;
    // Drops the jobs still waiting and waits only for the one running, if any.
    ~ThreadAutomationQueue() override;

    [[nodiscard]] Enqueued enqueue(std::unique_ptr<AutomationJob> job) override;

    // Whether a job runs or waits.
    [[nodiscard]] bool isBusy() const;

    // While held, queued jobs wait (and steps of one slider merge) and none starts; the job
    // running finishes. For a played scenario's holdAutomation step.
    void setHeld(bool held);

  private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    JobList jobs_;
    bool running_ = false;
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace velora
