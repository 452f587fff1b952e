#pragma once

// Thread-safety: made on the main thread at a key's verdict; runs on the automation thread.
// Holds only values and references to ports that may be called there (see
// automation/action_context.hpp); what it found goes to `done`, on the automation thread,
// which hands it to the main thread.
//
// What a swallowed key does in Lightroom once its focus check has passed, as one job of the
// automation queue. Steps of one slider queued one behind the other merge into one job, so
// a held key reads and writes Lightroom once for all the presses that waited.

#include <cstdint>
#include <functional>
#include <vector>

#include "automation/action_context.hpp"
#include "automation/lr_action.hpp"
#include "engine/lr_responsiveness.hpp"
#include "support/automation_queue.hpp"

namespace velora {

class LRActionJob final : public AutomationJob {
  public:
    // What the job did: the action (the first press's, for merged steps), its result, and
    // how many presses it stood for.
    using Done = std::function<void(const LRAction& action, const LRActionReading& result,
                                    std::size_t presses)>;

    LRActionJob(LRAction action, ActionJobContext context, AXElement application,
                std::int32_t processIdentifier, Done done);

    void run() override;
    // Takes in a step of the same slider of the same Lightroom process; nothing else.
    [[nodiscard]] bool absorb(AutomationJob& next) override;

    [[nodiscard]] std::size_t presses() const { return steps_.empty() ? 1 : steps_.size(); }

  private:
    LRAction action_;
    // The slider steps, in the order they were pressed; empty for every other action.
    std::vector<OffsetValueAction> steps_;
    ActionJobContext context_;
    AXElement application_;
    std::int32_t processIdentifier_;
    Done done_;
};

// Asks a process marked as not responding one cheap question at a time until it answers,
// then clears the mark. While the process still does not answer, the probe queues itself
// again (it waits one messaging timeout per question, so it never spins). Never refused by
// the queue's bound.
class LRProbeJob final : public AutomationJob {
  public:
    LRProbeJob(Accessibility& accessibility, AXElement application, std::int32_t processIdentifier,
               std::shared_ptr<LRResponsiveness> responsiveness, AutomationQueue& queue);

    void run() override;
    [[nodiscard]] bool isBounded() const override { return false; }

  private:
    Accessibility& accessibility_;
    AXElement application_;
    std::int32_t processIdentifier_;
    std::shared_ptr<LRResponsiveness> responsiveness_;
    AutomationQueue& queue_;
};

// Marks the process and, when it was not marked yet, queues the probe that clears it.
void markNotResponding(Accessibility& accessibility, const AXElement& application,
                       std::int32_t processIdentifier,
                       const std::shared_ptr<LRResponsiveness>& responsiveness,
                       AutomationQueue& queue);

// Whether a result means that Lightroom did not answer within its messaging timeout.
[[nodiscard]] bool isNotResponding(const LRActionError& error);

}  // namespace velora
