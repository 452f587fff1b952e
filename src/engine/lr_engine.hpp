#pragma once

// Thread-safety: main thread, except the tap callback, which runs on the tap's thread and
// only hands the event to the main queue and waits for the verdict. isEnabled, the tap and
// thread handles and the mapping are touched on the main thread only, so no lock is needed;
// a busy main thread therefore delays the keyboard input of the whole session. Destroy the
// engine on the main thread: it disables its tap and cancels its thread, and an event a
// callback was already handing over finds no engine there and passes untouched. The main
// queue must outlive the taps' threads.
//
// The event tap engine: one active tap for the key events of the login session, run on a
// thread of its own, and the decision for every key event. An event is swallowed when it is
// the on/off shortcut Shift+Escape, or when it is aimed at Lightroom Classic, its shortcut
// is bound and input monitoring is granted; a bound key down runs its action first.

#include <bitset>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "automation/action_context.hpp"
#include "automation/lr_action.hpp"
#include "catalogue/shortcut.hpp"
#include "engine/ax_perms.hpp"
#include "engine/lr_action_report.hpp"
#include "engine/lr_application_finder.hpp"
#include "engine/lr_engine_error.hpp"
#include "mapping/mapping.hpp"
#include "platform/event_tap.hpp"
#include "support/main_queue.hpp"
#include "support/observable.hpp"

namespace velora {

// How long an Accessibility call waits for Lightroom unless a setting says otherwise.
inline constexpr float defaultMessagingTimeoutSeconds = 0.25F;

// The ports and neighbours the engine works with; all outlive it.
struct LREngineEnvironment final {
    MainQueue& mainQueue;
    Workspace& workspace;
    AXPerms& perms;
    // The ports the actions use (the event tap and Accessibility among them), the Lightroom
    // controller with its list of running Lightroom Classic processes, and the store of
    // records the engine's mapping follows.
    ActionContext& actionContext;
    // Listened to by the application shell before the engine is made: making it may send
    // setupFailed at once.
    Broadcast<LREngineError>& engineErrors;
    // Where failures of Lightroom actions are written.
    std::ostream& output = std::cout;
    // How long an Accessibility call waits for Lightroom's answer before it fails (set on
    // every application element the engine makes). A hung Lightroom costs a key this long,
    // not the system's default of about six seconds for every call.
    float messagingTimeoutSeconds = defaultMessagingTimeoutSeconds;
};

// The global on/off shortcut: Escape with exactly Shift.
inline constexpr Shortcut onOffShortcut{KeyCode::escape, ModifierFlag::shift};

class LREngine final {
  public:
    // Starts enabled, makes its mapping over the action context's store (which converts
    // older configuration entries) and then sets up the tap.
    explicit LREngine(const LREngineEnvironment& environment);
    LREngine(const LREngine&) = delete;
    LREngine& operator=(const LREngine&) = delete;
    // Disables the current tap and cancels its thread.
    ~LREngine();

    // Whether bound shortcuts are dispatched. Not stored: every launch starts enabled.
    [[nodiscard]] Observable<bool>& isEnabled() { return isEnabled_; }
    [[nodiscard]] Mapping& mapping() { return mapping_; }
    // Every bound key down the engine acted on, performed or failed, and every key swallowed
    // for want of input-monitoring access. Keys that went on to Lightroom are not reported.
    [[nodiscard]] Broadcast<LRActionReport>& actionReports() { return actionReports_; }

    // Creates a tap, starts its thread and enables it. A failed creation sends setupFailed
    // and leaves the current thread as it is. A new tap replaces the previous one, whose
    // thread is sent a cancel request.
    void setupTap();

    // The decision for one tapped event; main thread only.
    [[nodiscard]] TapVerdict handleEvent(const TapEvent& event);

    [[nodiscard]] std::optional<AXElement> lightroomApplication(std::int32_t processIdentifier) {
        return finder_.lightroomApplication(processIdentifier);
    }

    // The current tap, and the thread that runs its run loop.
    [[nodiscard]] const std::optional<EventTapHandle>& tap() const { return tap_; }
    [[nodiscard]] const std::optional<TapThreadHandle>& thread() const { return thread_; }

    // What a tap's callback holds of its engine (the tap's user information): the main queue
    // and a reference that the engine's destruction clears. Read on the main thread only.
    struct TapLink final {
        MainQueue* mainQueue = nullptr;
        std::weak_ptr<LREngine*> engine;
    };

    // The tap callback: hands the event to the main queue and waits for the verdict; an
    // event that arrives there after the engine is gone passes. The link must be given; a
    // null link is a programming error and stops the program.
    [[nodiscard]] static TapVerdict tapCallback(const TapLink* link, const TapEvent& event);

  private:
    [[nodiscard]] TapVerdict handleKeyEvent(bool keyDown, const TapKeyData& key,
                                            std::int32_t targetProcessIdentifier);
    [[nodiscard]] TapVerdict dispatch(bool keyDown, const Shortcut& shortcut,
                                      const AXElement& application);
    [[nodiscard]] TapVerdict swallowWithReport(std::string_view failure);
    void report(std::string_view failure);
    // After the system turned the current tap off for user input.
    void enableTapAgain();

    LREngineEnvironment environment_;
    // Cleared first of all when the engine goes; the taps' links refer to it weakly.
    std::shared_ptr<LREngine*> self_ = std::make_shared<LREngine*>(this);
    Observable<bool> isEnabled_{true};
    Broadcast<LRActionReport> actionReports_;
    Mapping mapping_;
    LRApplicationFinder finder_;
    std::optional<EventTapHandle> tap_;
    std::optional<TapThreadHandle> thread_;
    // Keys whose latest key down was bound but went on to Lightroom (for its focus, or
    // without input-monitoring access).
    std::bitset<0x10000> keyDownsLetThrough_;
};

// "Incoming CGEvent of type: 10 with flags: 131072": the diagnostic text of a tapped event.
[[nodiscard]] std::string diagnosticText(const TapEvent& event);

}  // namespace velora
