#pragma once

// Thread-safety: listen, send and cancelling a subscription may happen on any thread.
// Listeners are called on the sending thread, outside the lock, so a listener may cancel
// itself or listen anew.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "support/observable.hpp"

namespace velora {

template <class T>
class ListenerList final {
  public:
    using Listener = std::function<void(const T&)>;

    ListenerList() : state_(std::make_shared<State>()) {}

    [[nodiscard]] Subscription listen(Listener listener) {
        std::lock_guard lock(state_->mutex);
        const auto id = state_->next++;
        state_->listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                state->listeners.erase(id);
            }
        });
    }

    void send(const T& value) {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> snapshot;
        {
            std::lock_guard lock(state_->mutex);
            snapshot.assign(state_->listeners.begin(), state_->listeners.end());
        }
        for (const auto& [id, listener] : snapshot) {
            if (stillListening(id)) (*listener)(value);
        }
    }

    [[nodiscard]] std::size_t size() const {
        std::lock_guard lock(state_->mutex);
        return state_->listeners.size();
    }

  private:
    struct State {
        std::mutex mutex;
        std::uint64_t next = 0;
        std::map<std::uint64_t, std::shared_ptr<Listener>> listeners;
    };

    bool stillListening(std::uint64_t id) const {
        std::lock_guard lock(state_->mutex);
        return state_->listeners.contains(id);
    }

    std::shared_ptr<State> state_;
};

}  // namespace velora
