#pragma once

// Thread-safety: an Observable and its subscriptions belong to the main thread.
//
// Observable<T> holds a current value and tells every subscriber about each assignment.
// A Subscription is a token: destroying it (or calling reset) ends the subscription.
// Broadcast<T> is the same without a current value: listeners only hear what is sent
// after they started listening.

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace velora {

class Subscription final {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    [[nodiscard]] bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

template <class T>
class Broadcast final {
  public:
    using Listener = std::function<void(const T&)>;

    Broadcast() : listeners_(std::make_shared<Listeners>()) {}
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    // The token may outlive the broadcast: cancelling then does nothing.
    [[nodiscard]] Subscription listen(Listener listener) {
        const auto id = listeners_->next++;
        listeners_->byId.emplace(id, std::move(listener));
        std::weak_ptr<Listeners> weak = listeners_;
        return Subscription([weak, id] {
            if (auto listeners = weak.lock()) listeners->byId.erase(id);
        });
    }

    void send(const T& value) {
        // A listener may cancel itself or others while being told: work on a snapshot of ids.
        std::vector<std::uint64_t> ids;
        ids.reserve(listeners_->byId.size());
        for (const auto& [id, _] : listeners_->byId) ids.push_back(id);
        for (auto id : ids) {
            auto it = listeners_->byId.find(id);
            if (it == listeners_->byId.end()) continue;
            auto listener = it->second;  // copy: the listener may unsubscribe itself
            listener(value);
        }
    }

    [[nodiscard]] std::size_t listenerCount() const { return listeners_->byId.size(); }

  private:
    struct Listeners {
        std::uint64_t next = 0;
        std::map<std::uint64_t, Listener> byId;
    };
    std::shared_ptr<Listeners> listeners_;
};

template <class T>
class Observable final {
  public:
    using Observer = std::function<void(const T&)>;

    explicit Observable(T initial = T{}) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    [[nodiscard]] const T& value() const { return value_; }

    // Every assignment notifies, equal or not; pipelines drop equal values themselves.
    void set(T value) {
        value_ = std::move(value);
        changes_.send(value_);
    }

    // Observers hear later assignments only.
    [[nodiscard]] Subscription subscribe(Observer observer) {
        return changes_.listen(std::move(observer));
    }

    // The observer hears the current value at once, then every later assignment.
    [[nodiscard]] Subscription subscribeAndReceive(Observer observer) {
        observer(value_);
        return changes_.listen(std::move(observer));
    }

  private:
    T value_;
    Broadcast<T> changes_;
};

}  // namespace velora
