#pragma once

// The model Lightroom Classic 14 on a simulated desktop, with everything an action needs.
// Shared by the action tests, the end-to-end test and the benchmark.

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "automation/action_context.hpp"
#include "automation/ax_names.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_event_tap.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "support/manual_main_queue.hpp"

namespace velora::testing_support {

inline constexpr const char* lightroomModelFile =
    VELORA_SOURCE_DIR "/src/platform/simulated/models/lightroom-classic-14.json";
inline constexpr const char* lightroomBundle = "/Applications/Adobe Lightroom Classic.app";

class LightroomWorld {
  public:
    explicit LightroomWorld(std::optional<std::string> version = "14.3") {
        pid = workspace.launch(SimulatedApplication{0, std::string(lightroomBundleIdentifier),
                                                    "Adobe Lightroom Classic", lightroomBundle,
                                                    std::move(version), false});
        loaded = static_cast<bool>(ax.loadApplicationFile(pid, lightroomModelFile));
        queue.drain();
        application = ax.createApplicationElement(pid);
    }
    LightroomWorld(const LightroomWorld&) = delete;
    LightroomWorld& operator=(const LightroomWorld&) = delete;

    [[nodiscard]] AXElement el(std::string_view id) const {
        auto element = ax.element(pid, id);
        if (!element) throw std::runtime_error("no element " + std::string(id));
        return *element;
    }

    [[nodiscard]] std::optional<AXValue> attribute(std::string_view id, std::string name) const {
        return ax.attribute(el(id), name);
    }

    [[nodiscard]] double value(std::string_view id) const {
        const auto read = attribute(id, "AXValue");
        return read ? std::get<double>(*read) : std::nan("");
    }

    void setValue(std::string_view id, double value) {
        ax.setAttribute(el(id), "AXValue", AXValue(value));
    }

    void changeSettings(const std::function<void(Settings&)>& change) {
        Settings settings = store.sharedSettings().value();
        change(settings);
        store.sharedSettings().setValue(settings);
    }

    // Personalized changes on, and the slider's own step.
    void setPersonalStep(LRSlider slider, double step) {
        changeSettings(
            [](Settings& s) { s.sliderChangePreferences.shouldEnablePersonalizedChanges = true; });
        auto configuration = store.registrar(slider).value();
        configuration.value = step;
        store.registrar(slider).setValue(configuration);
    }

    // The Library module's menu bar.
    void showLibraryModule() {
        ax.setAttribute(el("menuBar.library"), "AXTitle", std::string("Library"));
    }
    void showMaskPanel() {
        ax.setAttribute(el("menu.toggleMasking"), "AXMenuItemMarkChar", std::string("✓"));
    }
    void focusOn(std::optional<std::string_view> id) {
        ax.setFocus(pid, id ? std::optional<AXElement>(el(*id)) : std::nullopt);
    }

    [[nodiscard]] LRActionResult run(const LRAction& action) {
        return perform(action, context, application);
    }

    SimulatedAccessibility ax;
    SimulatedWorkspace workspace;
    SimulatedEventTap eventTap;
    ManualMainQueue queue;
    SimulatedAlerts alerts;
    MemoryUserDefaults defaults;
    ConfigurationStore store{defaults, queue};
    LRController controller{workspace, queue, alerts, LRPluginLocations{}};
    ActionContext context{ax, eventTap, controller, store};
    std::int32_t pid = 0;
    bool loaded = false;
    AXElement application;
};

}  // namespace velora::testing_support
