#include "engine/lr_action_job.hpp"

#include "automation/ax_names.hpp"

namespace velora {

LRActionJob::LRActionJob(LRAction action, ActionJobContext context, AXElement application,
                         std::int32_t processIdentifier, Done done)
    : action_(std::move(action)),
      context_(std::move(context)),
      application_(application),
      processIdentifier_(processIdentifier),
      done_(std::move(done)) {
    if (const auto* step = std::get_if<OffsetValueAction>(&action_)) steps_.push_back(*step);
}

void LRActionJob::run() {
    const auto result = steps_.empty()
                            ? performAfterFocus(action_, context_, application_)
                            : performSliderStepsAfterFocus(steps_, context_, application_);
    done_(action_, result, presses());
}

bool LRActionJob::absorb(AutomationJob& next) {
    auto* other = dynamic_cast<LRActionJob*>(&next);
    if (other == nullptr || steps_.empty() || other->steps_.size() != 1) return false;
    if (other->processIdentifier_ != processIdentifier_ ||
        other->steps_.front().actionable != steps_.front().actionable) {
        return false;
    }
    steps_.push_back(other->steps_.front());
    // The settings at the newest press are the ones the user means now.
    context_.settings = other->context_.settings;
    return true;
}

LRProbeJob::LRProbeJob(Accessibility& accessibility, AXElement application,
                       std::int32_t processIdentifier,
                       std::shared_ptr<LRResponsiveness> responsiveness, AutomationQueue& queue)
    : accessibility_(accessibility),
      application_(application),
      processIdentifier_(processIdentifier),
      responsiveness_(std::move(responsiveness)),
      queue_(queue) {}

void LRProbeJob::run() {
    const auto answer =
        accessibility_.copyAttributeValue(application_, std::string(axAttribute::role));
    if (!answer && answer.error() == axError::cannotComplete) {
        (void)queue_.enqueue(std::make_unique<LRProbeJob>(
            accessibility_, application_, processIdentifier_, responsiveness_, queue_));
        return;
    }
    // Any other answer, a failure included (the process went away), is an answer.
    responsiveness_->clear(processIdentifier_);
}

void markNotResponding(Accessibility& accessibility, const AXElement& application,
                       std::int32_t processIdentifier,
                       const std::shared_ptr<LRResponsiveness>& responsiveness,
                       AutomationQueue& queue) {
    if (!responsiveness->mark(processIdentifier)) return;
    (void)queue.enqueue(std::make_unique<LRProbeJob>(accessibility, application, processIdentifier,
                                                     responsiveness, queue));
}

bool isNotResponding(const LRActionError& error) {
    const auto* failure = std::get_if<AXFailure>(&error.value());
    return failure != nullptr && failure->code == axError::cannotComplete;
}

}  // namespace velora
