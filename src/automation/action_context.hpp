#pragma once

// Thread-safety: main thread; the context only refers to objects that live there.

#include "lightroom/lr_controller.hpp"
#include "platform/accessibility.hpp"
#include "platform/event_tap.hpp"
#include "storage/configuration_store.hpp"

namespace velora {

// What the actions reach Lightroom and the user's settings through. The composition root
// makes one for the life of the engine; tests make their own over simulated ports.
struct ActionContext final {
    Accessibility& accessibility;
    // Posts the keys of KeyAction.
    EventTap& eventTap;
    // The plug-in channel and the Lightroom version of a process.
    LRController& controller;
    // The general settings (the plug-in routes) and the slider step rule.
    ConfigurationStore& store;
};

}  // namespace velora
