#include "app/scenario_player.hpp"

namespace velora {

ScenarioPlayer::ScenarioPlayer(const Scenario& scenario, SimulatedEventTap& tap,
                               Observable<bool>& isEnabled, std::ostream& output,
                               std::chrono::milliseconds interval)
    : scenario_(scenario), tap_(tap), isEnabled_(isEnabled), output_(output), interval_(interval) {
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
    if (const auto* enabled = std::get_if<SetEnabledStep>(&step.action)) {
        isEnabled_.set(enabled->enabled);
        output_ << "step " << next_ << ": engine " << (enabled->enabled ? "on" : "off") << "\n";
    } else {
        output_ << "step " << next_ << ": skipped (only keys are played here)\n";
    }
    QTimer::singleShot(interval_, this, &ScenarioPlayer::playNext);
}

void ScenarioPlayer::send(const KeyStep& key, bool keyDown) {
    const std::uint32_t type = keyDown ? tapEventType::keyDown : tapEventType::keyUp;
    std::optional<TapKeyData> data;
    if (key.convertible) data = TapKeyData{key.keyCode, key.modifierFlags};
    output_ << "step " << next_ << ": key " << (keyDown ? "down " : "up ") << key.keyCode
            << " flags 0x" << std::hex << key.modifierFlags << std::dec << " to "
            << key.targetName.value_or(std::to_string(key.target)) << " -> " << std::flush;
    verdict_ = tap_.inject(TapEvent{type, key.modifierFlags, data, key.target});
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
