#include "engine/lr_engine.hpp"

#include <cstdlib>
#include <string>

namespace velora {

namespace {

bool isKeyEvent(std::uint32_t type) {
    return type == tapEventType::keyDown || type == tapEventType::keyUp;
}

}  // namespace

LREngine::LREngine(const LREngineEnvironment& environment)
    : environment_(environment),
      mapping_(environment.actionContext.store),
      finder_(environment.mainQueue, environment.workspace, environment.actionContext.accessibility,
              environment.actionContext.controller.runningProcessIdentifiers(),
              environment.messagingTimeoutSeconds) {
    setupTap();
}

LREngine::~LREngine() {
    self_.reset();
    auto& eventTap = environment_.actionContext.eventTap;
    if (tap_) eventTap.disable(*tap_);
    if (thread_) eventTap.cancelThread(*thread_);
}

void LREngine::setupTap() {
    auto& eventTap = environment_.actionContext.eventTap;
    auto tap = eventTap.createTap(
        TapRequest{}, [link = TapLink{&environment_.mainQueue, self_}](const TapEvent& event) {
            return tapCallback(&link, event);
        });
    if (!tap) {
        environment_.engineErrors.send(LREngineError::setupFailed);
        return;
    }
    if (thread_) eventTap.cancelThread(*thread_);
    tap_ = *tap;
    thread_ = eventTap.startThread(*tap);
    eventTap.enable(*tap);
}

void LREngine::enableTapAgain() {
    if (tap_) environment_.actionContext.eventTap.enable(*tap_);
}

TapVerdict LREngine::tapCallback(const TapLink* link, const TapEvent& event) {
    if (link == nullptr || link->mainQueue == nullptr) std::abort();
    auto verdict = TapVerdict::pass;
    link->mainQueue->runSync([link, &event, &verdict] {
        if (const auto engine = link->engine.lock()) verdict = (*engine)->handleEvent(event);
    });
    return verdict;
}

TapVerdict LREngine::handleEvent(const TapEvent& event) {
    if (!isKeyEvent(event.type)) {
        // The system turned the tap off because we answered too slowly: a new one takes its
        // place. Turned off by user input, it is enabled again: a tap left off would leave
        // Velora dead without a word until it is started again.
        if (event.type == tapEventType::tapDisabledByTimeout) setupTap();
        if (event.type == tapEventType::tapDisabledByUserInput) enableTapAgain();
        return TapVerdict::pass;
    }
    if (!event.key) return TapVerdict::pass;
    return handleKeyEvent(event.type == tapEventType::keyDown, *event.key,
                          event.targetProcessIdentifier);
}

TapVerdict LREngine::handleKeyEvent(bool keyDown, const TapKeyData& key,
                                    std::int32_t targetProcessIdentifier) {
    const Shortcut shortcut{key.keyCode, reducedToModifiers(key.modifierFlags)};
    // First of all, in every application and while disabled, so the user can always turn
    // the engine back on.
    if (shortcut == onOffShortcut) {
        if (keyDown) isEnabled_.set(!isEnabled_.value());
        return TapVerdict::swallow;
    }
    // Only the latest key down of a key decides about its key up.
    if (keyDown) keyDownsLetThrough_.reset(key.keyCode);
    if (!isEnabled_.value()) return TapVerdict::pass;
    // Not Lightroom's (noLightroomProcessRunning): the event goes on untouched, whatever the
    // input-monitoring access.
    const auto application = lightroomApplication(targetProcessIdentifier);
    if (!application) return TapVerdict::pass;
    return dispatch(keyDown, shortcut, *application);
}

TapVerdict LREngine::dispatch(bool keyDown, const Shortcut& shortcut,
                              const AXElement& application) {
    const auto action = mapping_.lookupAction(shortcut);
    if (!action) return TapVerdict::pass;
    const auto key = static_cast<std::uint16_t>(shortcut.keyCode);
    if (!keyDown) {
        // The key down ran the action, so Lightroom must not see its key up either; but a
        // key down that went on to Lightroom (its focus was in a text field, or access was
        // missing) needs its key up.
        const bool downWentOn = keyDownsLetThrough_.test(key);
        keyDownsLetThrough_.reset(key);
        if (downWentOn || !environment_.perms.checkAccess(AccessCheck::keyUp)) {
            return TapVerdict::pass;
        }
        return TapVerdict::swallow;
    }
    // Without access nothing may be performed, and a swallowed key would lock the keyboard:
    // the key goes on, and the failure is written.
    if (!environment_.perms.checkAccess(AccessCheck::keyDown)) {
        constexpr auto error = LREngineError::unauthorizedAccessibilityPermissions;
        keyDownsLetThrough_.set(key);
        actionReports_.send(LRActionReport{*action, std::nullopt, error});
        report(text(error));
        return TapVerdict::pass;
    }
    const auto result = performReading(*action, environment_.actionContext, application);
    if (result) {
        actionReports_.send(LRActionReport{*action, *result, std::nullopt});
        return TapVerdict::swallow;
    }
    // Lightroom's focus is where typing belongs (a text field, for example): let it type.
    if (result.error().isFocusError()) {
        keyDownsLetThrough_.set(key);
        return TapVerdict::pass;
    }
    actionReports_.send(LRActionReport{*action, std::nullopt, result.error()});
    return swallowWithReport(result.error().text());
}

TapVerdict LREngine::swallowWithReport(std::string_view failure) {
    report(failure);
    return TapVerdict::swallow;
}

void LREngine::report(std::string_view failure) {
    environment_.output << failure << '\n';
    environment_.output.flush();
}

std::string diagnosticText(const TapEvent& event) {
    return "Incoming CGEvent of type: " + std::to_string(event.type) +
           " with flags: " + std::to_string(event.flags);
}

}  // namespace velora
