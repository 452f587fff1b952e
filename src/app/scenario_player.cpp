#include "app/scenario_player.hpp"

namespace velora {

ScenarioPlayer::ScenarioPlayer(const Scenario& scenario, ScenarioRunner& runner,
                               ScenarioCoreHandles core, std::ostream& output,
                               std::chrono::milliseconds interval)
    : scenario_(scenario), runner_(runner), output_(output), interval_(interval) {
    runner_.attach(std::move(core));
    // The verdict comes back through the main thread: wait for it without blocking it.
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, &ScenarioPlayer::awaitVerdict);
}

void ScenarioPlayer::start() {
    QTimer::singleShot(interval_, this, &ScenarioPlayer::playNext);
}

void ScenarioPlayer::playNext() {
    if (pendingKeyUp_) {
        send(*std::exchange(pendingKeyUp_, std::nullopt), false);
        return;
    }
    if (next_ >= scenario_.steps.size()) {
        finished_ = true;
        emit finished();
        return;
    }
    const auto& step = scenario_.steps[next_++];
    if (step.note) output_ << "# " << *step.note << "\n";
    if (const auto* key = std::get_if<KeyStep>(&step.action)) {
        if (key->phase == KeyPhase::press) pendingKeyUp_ = *key;
        send(*key, key->phase != KeyPhase::up);
        return;
    }
    auto outcome = runner_.perform(step);
    output_ << "step " << next_ << ": " << step.source.dump();
    if (!outcome.effects.empty()) output_ << " " << outcome.effects.dump();
    if (outcome.verdict) {
        verdict_ = std::move(*outcome.verdict);
        output_ << " -> " << std::flush;
        poll_.start();
        return;
    }
    output_ << "\n";
    QTimer::singleShot(interval_, this, &ScenarioPlayer::playNext);
}

void ScenarioPlayer::send(const KeyStep& key, bool keyDown) {
    output_ << "step " << next_ << ": key " << (keyDown ? "down " : "up ") << key.keyCode
            << " flags 0x" << std::hex << key.modifierFlags << std::dec << " to "
            << key.targetName.value_or(std::to_string(key.target)) << " -> " << std::flush;
    verdict_ = runner_.sendKey(key, keyDown);
    poll_.start();
}

void ScenarioPlayer::awaitVerdict() {
    if (verdict_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return;
    poll_.stop();
    output_ << (verdict_.get() == TapVerdict::swallow ? "swallowed" : "passed") << std::endl;
    QTimer::singleShot(pendingKeyUp_ ? std::chrono::milliseconds(30) : interval_, this,
                       &ScenarioPlayer::playNext);
}

}  // namespace velora
